// The OpenGL surface behind a TGLViewControl. It has no window of its own: the pixel format and
// the context belong to the form's window and the view draws into its own rectangle there.
// (Under Wine, GL drawn into a child window is never shown; the form's top-level window is.)
#pragma once

#include <exception>

#include "Win32Controls.h"

class TWin32GLView : public TWin32ControlPeer {
 public:
  TWin32GLView(TGLViewControl& control, TWin32FormPeer& formPeer);
  ~TWin32GLView() override;

  void VisibleChanged() override;
  void Invalidate() override;
  // WM_PAINT of the form window.
  void Paint();
  // Tells the control and lets the context go; the next paint makes a new one.
  void CloseContext();
  // The form's window is being destroyed: its device context goes with it.
  void WindowGone();

 private:
  bool MakeCurrent();
  HWND FormWindow() const;

  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
  bool multisampled_ = false;  // its window's pixel format has samples
};

