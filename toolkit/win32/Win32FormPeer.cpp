// A form's top-level window on Win32. Sections: the window class and the peer's life - where the
// window goes (framed, full screen, in a foreign parent) - showing, sizing and layout - focus
// and keys - the foreign parent - window messages.
#include "Win32FormPeer.h"

#include <algorithm>
#include <unordered_map>

#include "Diagnostics.h"
#include "EmbeddedResources.h"
#include "Layout.h"
#include "Monitors.h"
#include "UnicodeText.h"
#include "Win32Controls.h"
#include "Win32Dpi.h"
#include "Win32GLView.h"
#include "Win32Hints.h"
#include "Win32Input.h"
#include "Win32Pictures.h"

const wchar_t kFormWindowClass[] = L"ZindleClockForm";

namespace {

std::unordered_map<HWND, TWin32FormPeer*> formOfWindow;
std::vector<TWin32FormPeer*> allForms;

void ForgetChildWindows(TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Control(i);
    if (auto* peer = dynamic_cast<TWin32ControlPeer*>(control->Peer())) peer->ForgetWindow();
    if (auto* container = dynamic_cast<TWinControl*>(control)) ForgetChildWindows(*container);
  }
}

}  // namespace

TWin32FormPeer::TWin32FormPeer(TForm& form) : TFormPeerBase(form) {
  int width = 0, height = 0;
  ClientSizeOf(form, width, height);
  RECT outer{0, 0, width, height};
  AdjustOuterRect(outer, Style(), ExtendedStyle(), form.PixelsPerInch);
  // Made as a hidden top-level window; a foreign parent is taken at the first Show.
  window_ = CreateWindowExW(ExtendedStyle(), kFormWindowClass, WideFromUtf8(form.Caption).c_str(),
                            form.ParentWindow ? WS_POPUP | WS_CLIPCHILDREN : Style(), form.Left, form.Top,
                            outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
  if (!window_) {
    ReportDiagnostic(form.Caption + ": no window (error " + std::to_string(GetLastError()) + ")");
    return;
  }
  allForms.push_back(this);
  CreateControlWindows(form, window_, *this);
  if (form.ShowHint) hints_ = new TWin32Hints(window_, form);
  SetIcon();
  Relayout();
}

TWin32FormPeer::~TWin32FormPeer() {
  destroying_ = true;
  SetModalOthersEnabled(true);
  delete hints_;
  if (window_) DestroyWindow(window_);
  allForms.erase(std::remove(allForms.begin(), allForms.end(), this), allForms.end());
  if (bigIcon_) DestroyIcon(bigIcon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
}

TWin32FormPeer* TWin32FormPeer::OfWindow(HWND window) {
  // Up the parents: a form inside a foreign window has that window's top-level as its root.
  for (HWND w = window; w; w = GetAncestor(w, GA_PARENT)) {
    if (auto found = formOfWindow.find(w); found != formOfWindow.end()) return found->second;
  }
  return nullptr;
}

const std::vector<TWin32FormPeer*>& TWin32FormPeer::All() { return allForms; }

DWORD TWin32FormPeer::StyleOf(const TForm& form) {
  if (form.ParentWindow) return WS_CHILD | WS_CLIPCHILDREN;
  if (form.BorderStyle == bsNone) return WS_POPUP | WS_CLIPCHILDREN;
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (form.BorderStyle == bsSizeable) style |= WS_THICKFRAME;
  if (form.BorderIconsMinMax) style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  return style;
}

DWORD TWin32FormPeer::ExtendedStyleOf(const TForm& form) {
  if (form.ParentWindow) return 0;
  DWORD style = 0;
  if (form.FormStyle == fsStayOnTop) style |= WS_EX_TOPMOST;
  if (form.BorderStyle == bsDialog) style |= WS_EX_DLGMODALFRAME;
  return style;
}

// Puts the window where the form's properties say: into its foreign parent, full screen on the
// monitor under the form's corner, or framed at the form's bounds.
void TWin32FormPeer::ApplyPlacement() {
  if (!window_) return;
  const HWND parent = form_.ParentWindow;
  if (parent && !IsWindow(parent)) {
    // The parent went away since it was chosen: the form ends as it would had the parent gone
    // later (see CheckForeignParent).
    parentGone_ = true;
    embeddedIn_ = parent;
    return;
  }
  SetWindowLongPtrW(window_, GWL_STYLE, LONG_PTR(Style() | (GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE)));
  SetWindowLongPtrW(window_, GWL_EXSTYLE, LONG_PTR(ExtendedStyle()));
  if (parent) {
    embeddedIn_ = parent;
    SetParent(window_, parent);
    if (GetParent(window_) != parent || !IsWindow(parent)) {
      // It went away just now: the window stays out of sight, a child of nothing.
      parentGone_ = true;
      return;
    }
    // The parent's client area, whatever bounds the form was given: those come from the
    // parent's window rectangle, which takes in a frame where the parent has one.
    int width = 0, height = 0;
    ClientSizeOf(form_, width, height);
    RECT client{};
    if (GetClientRect(parent, &client)) {
      width = std::max(1, int(client.right - client.left));
      height = std::max(1, int(client.bottom - client.top));
    }
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return;
  }
  if (embeddedIn_) {
    SetParent(window_, nullptr);
    embeddedIn_ = nullptr;
  }
  const HWND order = form_.FormStyle == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST;
  if (WantsFullScreen(form_)) {
    const TRect r = FullScreenRect(form_);
    SetWindowPos(window_, order, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, SWP_FRAMECHANGED | SWP_NOACTIVATE);
    return;
  }
  int width = 0, height = 0;
  ClientSizeOf(form_, width, height);
  RECT outer{0, 0, width, height};
  AdjustOuterRect(outer, Style(), ExtendedStyle(), form_.PixelsPerInch);
  SetWindowPos(window_, order, form_.Left, form_.Top, outer.right - outer.left, outer.bottom - outer.top,
               SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

void TWin32FormPeer::Show() {
  if (!window_) return;
  const bool firstShow = !IsWindowVisible(window_);
  if (firstShow) ApplyPlacement();
  if (parentGone_) return;  // nowhere to show; the loop ends the form
  if (form_.Modal()) SetModalOthersEnabled(false);
  const bool maximized = form_.WindowState == wsMaximized && !WantsFullScreen(form_) && !embeddedIn_;
  ShowWindow(window_, maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
  if (!embeddedIn_) SetForegroundWindow(window_);
  UpdateWindow(window_);
  Shown(firstShow);
}

void TWin32FormPeer::FocusWindow() {
  if (!embeddedIn_) SetFocus(window_);
}

void TWin32FormPeer::Hide() {
  if (glView_) glView_->CloseContext();
  if (window_) ShowWindow(window_, SW_HIDE);
  SetModalOthersEnabled(true);
}

void TWin32FormPeer::WindowPropertiesChanged() {
  if (window_ && IsWindowVisible(window_)) ApplyPlacement();
}

void TWin32FormPeer::BoundsChanged() {
  if (!window_) return;
  // Width and Height are outer sizes, as the window's own.
  const int x = embeddedIn_ ? 0 : form_.Left, y = embeddedIn_ ? 0 : form_.Top;
  SetWindowPos(window_, nullptr, x, y, std::max(1, form_.Width), std::max(1, form_.Height),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32FormPeer::Invalidate() {
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

bool TWin32FormPeer::InsideSize(int& width, int& height) const {
  RECT client{};
  if (!window_ || !GetClientRect(window_, &client)) return false;
  width = client.right;
  height = client.bottom;
  return true;
}

void TWin32FormPeer::PlaceWidgets() {
  PlaceControlWindows(form_);
  if (hints_) hints_->Update();
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TWin32FormPeer::SetIcon() {
  if (form_.IconResource.empty() || !window_) return;
  TRgbaPicture icon;
  std::string error;
  if (!DecodePicture(EmbeddedResource(form_.IconResource), 32, icon, &error)) {
    ReportDiagnostic(form_.Caption + ": icon \"" + form_.IconResource + "\": " + error);
    return;
  }
  // One icon for both sizes: the system scales it for the title bar and the task switcher.
  bigIcon_ = IconOfPicture(icon);
  if (bigIcon_) SendMessageW(window_, WM_SETICON, ICON_BIG, LPARAM(bigIcon_));
  if (bigIcon_) SendMessageW(window_, WM_SETICON, ICON_SMALL, LPARAM(bigIcon_));
}

void TWin32FormPeer::WindowResized() {
  if (!window_) return;
  RECT outer{}, client{};
  GetWindowRect(window_, &outer);
  GetClientRect(window_, &client);
  TWindowBounds bounds;
  bounds.Left = outer.left;
  bounds.Top = outer.top;
  bounds.Width = outer.right - outer.left;
  bounds.Height = outer.bottom - outer.top;
  bounds.ClientWidth = client.right;
  bounds.ClientHeight = client.bottom;
  WindowMoved(bounds, embeddedIn_ != nullptr, IsWindowVisible(window_));
}

// A modal form takes the input from the program's other windows while it shows, as the system's
// own dialogs do.
void TWin32FormPeer::SetModalOthersEnabled(bool enabled) {
  if (enabled) {
    for (HWND other : disabledByModal_)
      if (IsWindow(other)) EnableWindow(other, TRUE);
    disabledByModal_.clear();
    return;
  }
  for (TWin32FormPeer* other : allForms) {
    if (other == this || !other->window_ || !IsWindowVisible(other->window_) || !IsWindowEnabled(other->window_))
      continue;
    EnableWindow(other->window_, FALSE);
    disabledByModal_.push_back(other->window_);
  }
}

bool TWin32FormPeer::FocusWidget(TControl& control) {
  auto* peer = dynamic_cast<TWin32ControlPeer*>(control.Peer());
  if (!peer || !peer->Window()) return false;
  SetFocus(peer->Window());
  return true;
}

bool TWin32FormPeer::HandleKey(TKeyStroke& stroke) { return KeyPressed(ControlOfWindow(GetFocus()), stroke); }

void TWin32FormPeer::CheckForeignParent() {
  if (!embeddedIn_) return;
  if (parentGone_ || !IsWindow(embeddedIn_)) {
    // The chooser closed its preview window, and ours with it: nothing is left to show.
    parentGone_ = false;
    embeddedIn_ = nullptr;
    Guarded([this] { form_.ParentWindowGone(); });
    return;
  }
  RECT client{};
  if (GetClientRect(embeddedIn_, &client)) ForeignParentResized(client.right, client.bottom);
}

void TWin32FormPeer::ResizeInForeignParent(int width, int height) {
  SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TWin32FormPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
    case WM_MOVE:
      WindowResized();
      return 0;
    case WM_DISPLAYCHANGE:
      // Monitors came, went or changed: a form over all of them follows now.
      Guarded([] { TForm::MonitorsChanged(); });
      break;
    case WM_DPICHANGED: {
      // Moved to a monitor of another density (or the user changed it): a dialog is scaled and
      // takes the place the system suggests, which keeps it under the pointer. The saver's
      // window keeps covering its monitors, whatever their density.
      if (DpiChanged(HIWORD(wParam))) {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_CLOSE:
      // The close box and Alt+F4 ask the form; only the form's owner destroys the window.
      Guarded([this] { form_.Close(); });
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_PAINT:
      if (glView_ && glView_->Control().Visible()) {
        glView_->Paint();
        return 0;
      }
      break;
    case WM_MOUSEWHEEL: {
      if (!form_.OnMouseWheel) break;
      const int delta = GET_WHEEL_DELTA_WPARAM(wParam);  // positive: turned away from the user
      const TShiftState shift = ShiftStateOfMouse(GET_KEYSTATE_WPARAM(wParam));
      const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      bool handled = false;
      Guarded([&] { form_.OnMouseWheel(&form_, shift, delta, x, y, handled); });
      return 0;
    }
    case WM_ACTIVATE:
      // Windows gives the focus back to the window itself on activation: the control that had
      // it takes it again.
      if (LOWORD(wParam) == WA_INACTIVE) {
        lastFocus_ = ControlOfWindow(GetFocus()) ? GetFocus() : nullptr;
      } else if (lastFocus_ && ControlOfWindow(lastFocus_) && IsChild(window_, lastFocus_)) {
        SetFocus(lastFocus_);
        return 0;
      }
      break;
    case WM_DESTROY:
      // Not by us: the foreign parent went and took its children with it.
      if (!destroying_) parentGone_ = true;
      if (glView_) glView_->WindowGone();  // while its device context still exists
      break;
    case WM_NCDESTROY:
      formOfWindow.erase(window_);
      ForgetChildWindows(form_);
      window_ = nullptr;
      break;
    default:
      break;
  }
  LRESULT result = 0;
  if (HandleContainerMessage(form_, window_, message, wParam, lParam, &result)) return result;
  return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // The first message, inside CreateWindowEx: the peer learns its window before the others.
    auto* peer = static_cast<TWin32FormPeer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    formOfWindow[window] = peer;
    peer->AttachWindow(window);
  }
  auto found = formOfWindow.find(window);
  if (found == formOfWindow.end()) return DefWindowProcW(window, message, wParam, lParam);
  return found->second->HandleMessage(message, wParam, lParam);
}
