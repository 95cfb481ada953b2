// The windows behind a form's controls and their peers.
//
// Panels and group boxes are child windows of our container class that paint their frame and
// the labels and pictures lying on them (those have no window of their own, so a transparent
// label shows its parent's colour under it); text fields are EDIT controls (Win32EditField.h),
// buttons owner-drawn BUTTON controls. The OpenGL view has no window either: it draws on the
// form's (Win32GLView.h).
#pragma once

#include "Backend.h"

class TWin32FormPeer;

class TWin32ControlPeer : public TControlPeer {
 public:
  // window: the control's own child window, nullptr for those drawn by their parent.
  TWin32ControlPeer(TControl& control, HWND window, TWin32FormPeer& formPeer);
  ~TWin32ControlPeer() override;
  void VisibleChanged() override;
  void BoundsChanged() override;
  void Invalidate() override;

  TControl& Control() const { return control_; }
  HWND Window() const { return window_; }
  TWin32FormPeer& FormPeer() const { return formPeer_; }
  // The window went with its parent's: nothing is left to destroy.
  void ForgetWindow() { window_ = nullptr; }

 protected:
  TControl& control_;
  HWND window_;
  TWin32FormPeer& formPeer_;
};

// The control a child window of ours shows; nullptr for other windows.
TControl* ControlOfWindow(HWND window);
// The window that shows the control: its own, or the nearest parent's that has one.
HWND WindowShowing(const TControl& control);
// The control's rectangle in the client area of WindowShowing(control)'s window.
RECT RectInShowingWindow(const TControl& control);

// Creates windows and peers for parent's children (and theirs) in parentWindow.
void CreateControlWindows(TWinControl& parent, HWND parentWindow, TWin32FormPeer& formPeer);
// Moves every child window below parent to its control's bounds.
void PlaceControlWindows(const TWinControl& parent);

// Registers the container class (see above) once.
void RegisterContainerClass();
// What a container (a form too) does for its window: painting itself and its labels and
// pictures, drawing and pressing its buttons, colouring its text fields, the pointer shape, and
// mouse presses and moves over its labels and views. Returns true when the message was handled,
// with the result in *result.
bool HandleContainerMessage(TWinControl& container, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT* result);
