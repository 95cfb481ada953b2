// Sections: peers - creating and placing windows - painting - container messages.
#include "Win32Controls.h"

#include <algorithm>
#include <unordered_map>

#include "Backend.h"
#include "HitTest.h"
#include "UnicodeText.h"
#include "Win32Buttons.h"
#include "Win32EditField.h"
#include "Win32FormPeer.h"
#include "Win32GLView.h"
#include "Win32Hints.h"
#include "Win32Input.h"
#include "Win32Look.h"
#include "Win32Pictures.h"

namespace {

// Turns a form's tree of controls into nested child windows and carries those windows' messages
// back to the controls. CreateControlWindows walks the tree and gives every control a peer, and
// peerOfWindow then leads from a message's window to its control. Controls without a window live
// through their container: it paints them, hit-tests the mouse for them and shares pressedControl
// between press, moves and release. RegisterContainerClass must have run before the first panel is
// created. Both ContainerWindowProc and the form's own window procedure hand their messages to
// HandleContainerMessage.
const wchar_t kContainerClass[] = L"ZindleClockContainer";
// Only the peer's constructor adds entries, and only for a real window. A form's top-level window
// is therefore not found here, nor is a label or picture.
std::unordered_map<HWND, TWin32ControlPeer*> peerOfWindow;
// The control that a mouse button went down on: it gets the moves and the release.
TControl* pressedControl = nullptr;

// A form is tested by type because its window belongs to its form peer, which is no
// TWin32ControlPeer. A control whose window could not be created counts as windowless.
bool HasOwnWindow(const TControl& control) {
  if (dynamic_cast<const TForm*>(&control)) return true;
  auto* peer = dynamic_cast<const TWin32ControlPeer*>(control.Peer());
  return peer && peer->Window();
}

}  // namespace

// ---- Peers ----------------------------------------------------------------------------------

TWin32ControlPeer::TWin32ControlPeer(TControl& control, HWND window, TWin32FormPeer& formPeer)
    : control_(control), window_(window), formPeer_(formPeer) {
  if (window_) peerOfWindow[window_] = this;
}

TWin32ControlPeer::~TWin32ControlPeer() {
  // A later move or release would otherwise be sent to a control that is gone.
  if (pressedControl == &control_) pressedControl = nullptr;
  if (formPeer_.Hints()) formPeer_.Hints()->Remove(control_);
  if (window_) {
    // The entry goes first: DestroyWindow sends its last messages before it returns, and they must
    // not find a peer that is half destroyed.
    peerOfWindow.erase(window_);
    DestroyWindow(window_);
  } else {
    Invalidate();  // the parent paints over where the label or picture was
  }
}

void TWin32ControlPeer::VisibleChanged() {
  // SW_SHOWNA shows the window without activating it, so a control that appears does not take the
  // activation.
  if (window_) ShowWindow(window_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
  formPeer_.Relayout();
}

void TWin32ControlPeer::BoundsChanged() { formPeer_.Relayout(); }

void TWin32ControlPeer::Invalidate() {
  if (window_) {
    // FALSE asks for no background erase, since containers paint their whole area anyway.
    InvalidateRect(window_, nullptr, FALSE);
    return;
  }
  if (HWND shownIn = WindowShowing(control_)) {
    const RECT area = RectInShowingWindow(control_);
    InvalidateRect(shownIn, &area, FALSE);
  }
}

// Accepts a null handle, as GetFocus() or the lParam of a menu's WM_COMMAND may give.
TControl* ControlOfWindow(HWND window) {
  auto found = window ? peerOfWindow.find(window) : peerOfWindow.end();
  return found != peerOfWindow.end() ? &found->second->Control() : nullptr;
}

// The walk starts at the parent, so a control with a window of its own gets the window it lies in.
HWND WindowShowing(const TControl& control) {
  for (const TControl* c = control.Parent(); c; c = c->Parent()) {
    if (auto* form = dynamic_cast<const TForm*>(c)) return form->FormPeer() ? form->FormPeer()->Handle() : nullptr;
    if (auto* peer = dynamic_cast<const TWin32ControlPeer*>(c->Peer()); peer && peer->Window()) return peer->Window();
  }
  return nullptr;
}

// Adds up offsets until a parent with a window is reached. A 40 by 15 label at (10, 5) in a panel
// with a window gives {10, 5, 50, 20}; were that panel windowless at (100, 50) on the form, it
// would give {110, 55, 150, 70}.
RECT RectInShowingWindow(const TControl& control) {
  int x = control.Left, y = control.Top;
  for (const TControl* c = control.Parent(); c && !HasOwnWindow(*c); c = c->Parent()) x += c->Left, y += c->Top;
  return RECT{x, y, x + control.Width, y + control.Height};
}

// ---- Creating and placing windows -----------------------------------------------------------

void CreateControlWindows(TWinControl& parent, HWND parentWindow, TWin32FormPeer& formPeer) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Control(i);
    const int x = control->Left, y = control->Top, w = std::max(1, control->Width), h = std::max(1, control->Height);
    const DWORD visible = control->Visible() ? WS_VISIBLE : 0;
    // WS_CLIPSIBLINGS keeps overlapping neighbours from drawing over each other.
    const DWORD child = WS_CHILD | WS_CLIPSIBLINGS | visible;
    TWin32ControlPeer* peer = nullptr;
    if (auto* view = dynamic_cast<TGLViewControl*>(control)) {
      peer = new TWin32GLView(*view, formPeer);
    } else if (IsGraphic(*control)) {
      peer = new TWin32ControlPeer(*control, nullptr, formPeer);
    } else if (dynamic_cast<TButton*>(control)) {
      // Owner-drawn for the bit-buttons' glyphs and the default button's frame; BS_NOTIFY tells
      // the parent of focus changes, which move that frame.
      HWND window = CreateWindowExW(0, L"BUTTON", WideFromUtf8(control->Caption).c_str(),
                                    child | BS_OWNERDRAW | BS_NOTIFY, x, y, w, h, parentWindow, nullptr, instance,
                                    nullptr);
      peer = new TWin32ButtonPeer(*control, window, formPeer);
    } else if (auto* edit = dynamic_cast<TEdit*>(control)) {
      peer = TWin32EditPeer::Create(*edit, parentWindow, child, formPeer);
    } else {
      // Whatever reaches this branch is cast to TWinControl unchecked below, so a new kind of
      // control that is not one needs its own branch above.
      HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, kContainerClass, L"", child | WS_CLIPCHILDREN, x, y, w, h,
                                    parentWindow, nullptr, instance, nullptr);
      control->SetPeer(new TWin32ControlPeer(*control, window, formPeer));
      // The children find their window through their parent's peer.
      if (window) CreateControlWindows(static_cast<TWinControl&>(*control), window, formPeer);
      // The peer is already set; going on to the SetPeer after the chain would replace it with
      // nullptr.
      continue;
    }
    control->SetPeer(peer);
  }
}

void PlaceControlWindows(const TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Control(i);
    auto* peer = dynamic_cast<TWin32ControlPeer*>(control->Peer());
    // MoveWindow takes a child's place relative to its parent's client area, so Left and Top need
    // no conversion.
    if (peer && peer->Window())
      MoveWindow(peer->Window(), control->Left, control->Top, std::max(0, control->Width), std::max(0, control->Height),
                 TRUE);
    if (auto* container = dynamic_cast<const TWinControl*>(control)) PlaceControlWindows(*container);
  }
}

namespace {

// The topmost visible control without a window of its own at (x, y) in the container's window.
// Windows of controls get their own mouse messages.
TControl* WindowlessControlAt(const TWinControl& container, int x, int y) {
  return ChildAt(container, x, y, [](const TControl& c) { return !HasOwnWindow(c); });
}

// ---- Painting -------------------------------------------------------------------------------

void PaintGraphic(HDC dc, const TControl& control) {
  const RECT r = RectInShowingWindow(control);
  if (auto* image = dynamic_cast<const TImage*>(&control)) {
    DrawRgbPixels(dc, r.left, r.top, control.Width, control.Height, image->PictureWidth, image->PictureHeight,
                  image->PictureRGB);
    return;
  }
  // A transparent label skips the fill and keeps what PaintContainer has already drawn under it.
  if (!control.Transparent) FillArea(dc, r.left, r.top, control.Width, control.Height, ColorRef(control.Color));
  DrawTextAt(dc, control.Caption, control.EffectiveFont(), r.left, r.top);
}

void PaintContainer(const TWinControl& container, HDC dc, const RECT& client) {
  const int w = client.right, h = client.bottom;
  TGdiPainter painter(dc);
  if (auto* panel = dynamic_cast<const TPanel*>(&container)) PaintPanel(painter, *panel, w, h);
  else if (auto* group = dynamic_cast<const TGroupBox*>(&container)) PaintGroupBox(painter, *group, w, h);
  else FillArea(dc, 0, 0, w, h, ColorRef(container.Color));
  // Runs after the background, in index order, so a later label or picture covers an earlier one.
  // Deeper levels are left to the containers that hold them.
  for (int i = 0; i < container.ControlCount(); ++i) {
    const TControl* c = container.Control(i);
    if (IsGraphic(*c) && c->Visible()) PaintGraphic(dc, *c);
  }
}

// ---- Container messages ---------------------------------------------------------------------

bool SetPointerShape(TWinControl& container, HWND window, HWND under, LPARAM lParam) {
  if (LOWORD(lParam) != HTCLIENT) return false;  // the frame's own shapes
  TForm* form = FormOfControl(&container);
  if (!form) return false;
  TControl* control = nullptr;
  // The pointer is on the container itself, perhaps over a label. WM_SETCURSOR carries no
  // position, so it is asked for and converted to client coordinates.
  if (under == window) {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    control = WindowlessControlAt(container, p.x, p.y);
    if (!control) control = &container;
  } else {
    // A child window passes WM_SETCURSOR up to its parent first, so the window under the pointer
    // may be a button or a text field.
    control = ControlOfWindow(under);
  }
  // The pointer's display count is the system's own (ShowCursor) and needs nothing here.
  switch (PointerShapeOver(*form, control, false)) {
    case TPointerShape::FieldsOwn: return false;  // the text field sets it
    case TPointerShape::Hidden: SetCursor(nullptr); return true;
    case TPointerShape::Hand: SetCursor(LoadCursorW(nullptr, IDC_HAND)); return true;
    case TPointerShape::Arrow: SetCursor(LoadCursorW(nullptr, IDC_ARROW)); return true;
  }
  return false;
}

TMouseButton ButtonOf(UINT message) {
  if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) return mbRight;
  if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP) return mbMiddle;
  return mbLeft;
}

void MouseMessage(TWinControl& container, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // These macros keep the sign. During a drag the pointer can be left of the window, and x = -3
  // read as an unsigned word would be 65533.
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  const TShiftState shift = ShiftStateOfMouse(wParam);
  TControl* target = pressedControl ? pressedControl : WindowlessControlAt(container, x, y);
  const RECT r = target ? RectInShowingWindow(*target) : RECT{};
  // With a label at (10, 5), a pointer at (25, 12) becomes (15, 7). Without a target the rectangle
  // is zero and the coordinates stay the container's.
  const int cx = x - r.left, cy = y - r.top;
  switch (message) {
    case WM_MOUSEMOVE:
      if (target && target->OnMouseMove) {
        Guarded([&] { target->OnMouseMove(target, shift, cx, cy); });
      } else if (!target) {
        // Moves over bare ground reach the form's handler only when the container is the form
        // itself, so x and y are then form coordinates.
        auto* form = dynamic_cast<TForm*>(&container);
        if (form && form->OnMouseMoveForm) Guarded([&] { form->OnMouseMoveForm(form, shift, x, y); });
      }
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (!target) return;
      // During a drag the target is already the pressed control, so a second button goes to the
      // same one.
      pressedControl = target;
      SetCapture(window);  // the drag comes here too, wherever the pointer goes
      if (target->OnMouseDown) {
        const TMouseButton button = ButtonOf(message);
        Guarded([&] { target->OnMouseDown(target, button, shift, cx, cy); });
      }
      return;
    default: {  // a button released
      if (!pressedControl) return;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once, and before OnClick,
      // which may run long or open another window. The click still has its control in target.
      pressedControl = nullptr;
      ReleaseCapture();
      // Right and bottom lie outside: for a label from 10 to 50, x = 49 still clicks and x = 50
      // does not. Dragging off before the release thus cancels the click.
      const bool inside = x >= r.left && y >= r.top && x < r.right && y < r.bottom;
      if (message == WM_LBUTTONUP && inside && target->OnClick) Guarded([target] { target->OnClick(target); });
      return;
    }
  }
}

LRESULT CALLBACK ContainerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages sent during CreateWindowExW come before the peer exists and fall through to
  // DefWindowProcW.
  auto found = peerOfWindow.find(window);
  LRESULT result = 0;
  if (found != peerOfWindow.end())
    if (auto* container = dynamic_cast<TWinControl*>(&found->second->Control()))
      if (HandleContainerMessage(*container, window, message, wParam, lParam, &result)) return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void RegisterContainerClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = ContainerWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kContainerClass;
  RegisterClassExW(&windowClass);
}

bool HandleContainerMessage(TWinControl& container, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT* result) {
  *result = 0;
  // Returning false makes the caller pass the message to DefWindowProcW; a handled message answers
  // 0 unless its case sets another result.
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      // BeginPaint also marks the area as painted; without it Windows would keep sending WM_PAINT.
      HDC dc = BeginPaint(window, &paint);
      RECT client{};
      GetClientRect(window, &client);
      PaintContainer(container, dc, client);
      EndPaint(window, &paint);
      return true;
    }
    case WM_ERASEBKGND:
      *result = 1;  // painted whole in WM_PAINT
      return true;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      auto* button = dynamic_cast<TButton*>(ControlOfWindow(item.hwndItem));
      if (!button) return false;
      DrawButton(item, *button);
      *result = TRUE;
      return true;
    }
    case WM_COMMAND: {
      TControl* control = ControlOfWindow(reinterpret_cast<HWND>(lParam));
      const WORD code = HIWORD(wParam);
      // Notification numbers are defined per window class, so the control's type is checked along
      // with the code.
      if (auto* button = dynamic_cast<TButton*>(control); button && code == BN_CLICKED) {
        button->Click();
        return true;
      }
      // EN_UPDATE comes before the new text is drawn, so surplus characters are removed before
      // they are seen. TextEdited ignores changes made by SetText.
      if (auto* field = dynamic_cast<TWin32EditPeer*>(control ? control->Peer() : nullptr); field && code == EN_UPDATE) {
        field->TextEdited();
        return true;
      }
      if (code == BN_SETFOCUS || code == BN_KILLFOCUS || code == EN_SETFOCUS || code == EN_KILLFOCUS) {
        // The default button's heavy frame follows the focus: every button may change.
        if (TForm* form = FormOfControl(control)) RedrawButtons(*form);
        return true;
      }
      return false;
    }
    case WM_CTLCOLOREDIT: {
      TControl* control = ControlOfWindow(reinterpret_cast<HWND>(lParam));
      if (!control) return false;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, ColorRef(control->EffectiveFont().Color));
      // Matches the white brush returned below, which fills the rest of the field; this colour
      // goes behind the characters. The stock brush needs no deleting.
      SetBkColor(dc, RGB(255, 255, 255));
      *result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
      return true;
    }
    case WM_SETCURSOR:
      if (!SetPointerShape(container, window, reinterpret_cast<HWND>(wParam), lParam)) return false;
      *result = TRUE;
      return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      MouseMessage(container, window, message, wParam, lParam);
      return true;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the release may never arrive here and the press is
      // dropped. It stays when this same window takes the capture again.
      if (reinterpret_cast<HWND>(lParam) != window) pressedControl = nullptr;
      return false;
    default:
      return false;
  }
}
