// The window behind a form: a top-level window (a top-most full-screen popup in run mode, a
// framed window for dialogs) or, with ParentWindow, a child of a foreign window, holding the
// windows of the form's controls, with the form's keyboard, mouse, resize and close behaviour.
#pragma once

#include <vector>

#include "FormPeer.h"

class TWin32GLView;
class TWin32Hints;

class TWin32FormPeer : public TFormPeerBase {
 public:
  explicit TWin32FormPeer(TForm& form);
  ~TWin32FormPeer() override;

  // The form behind a window of ours or any window inside it; nullptr for other windows.
  static TWin32FormPeer* OfWindow(HWND window);
  // Every form peer that has a window.
  static const std::vector<TWin32FormPeer*>& All();

  void Show() override;
  void Hide() override;
  HWND Handle() override { return window_; }
  void WindowPropertiesChanged() override;
  void BoundsChanged() override;
  void Invalidate() override;

  HWND Window() const { return window_; }
  // A key press meant for this form (the focus is in its window). Returns true when the key is
  // used up; otherwise the caller hands it on to the focused window with stroke.Character as
  // the handlers left it.
  bool HandleKey(TKeyStroke& stroke);
  // The GL view that draws on this window, once it has been made.
  void SetGLView(TWin32GLView* view) { glView_ = view; }
  TWin32Hints* Hints() const { return hints_; }
  // Follows the foreign parent's size and notices its end; called from the event loop.
  void CheckForeignParent();

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The window styles the form's window has, which also decide its frame.
  static DWORD StyleOf(const TForm& form);
  static DWORD ExtendedStyleOf(const TForm& form);
  void AttachWindow(HWND window) { window_ = window; }

 private:
  bool InsideSize(int& width, int& height) const override;
  void PlaceWidgets() override;
  bool FocusWidget(TControl& control) override;
  void FocusWindow() override;
  void ResizeInForeignParent(int width, int height) override;
  DWORD Style() const { return StyleOf(form_); }
  DWORD ExtendedStyle() const { return ExtendedStyleOf(form_); }
  void ApplyPlacement();
  void SetIcon();
  void WindowResized();
  void SetModalOthersEnabled(bool enabled);

  HWND window_ = nullptr;
  HWND embeddedIn_ = nullptr;  // the foreign window we were put into
  bool parentGone_ = false;
  bool destroying_ = false;
  TWin32GLView* glView_ = nullptr;
  TWin32Hints* hints_ = nullptr;
  HICON bigIcon_ = nullptr, smallIcon_ = nullptr;
  HWND lastFocus_ = nullptr;  // the focused control's window while the form is inactive
  std::vector<HWND> disabledByModal_;
};

// Window procedure of every form window.
LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern const wchar_t kFormWindowClass[];
