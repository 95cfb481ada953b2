// A form's top-level window on FLTK and X11. Sections: the window (FLTK's events in) - the peer:
// placing it (framed, full screen, in a foreign parent), what the window manager is asked, sizes
// and frame extents - keyboard and pointer.
#include "FltkFormPeer.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/x.H>

#include <algorithm>

#include "Diagnostics.h"
#include "DpiScaling.h"
#include "EmbeddedResources.h"
#include "FltkControls.h"
#include "FltkInput.h"
#include "FltkLook.h"
#include "FltkWindowManager.h"
#include "Layout.h"
#include "Monitors.h"
#include "Pictures.h"
#include "PointerDisplayCount.h"
#include "System.h"
#include "WorkAreaFit.h"
#include "X11Window.h"

namespace {

bool IsFrameResizable(const TForm& form) { return form.BorderStyle == bsSizeable; }

void CloseBoxPressed(Fl_Widget* widget, void*) {
  // FLTK also calls this for an unused Escape; Escape is the form's (see HandleKey).
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  static_cast<TFltkFormWindow*>(widget)->Peer().CloseRequested();
}

}  // namespace

// ---- The window -----------------------------------------------------------------------------

TFltkFormWindow::TFltkFormWindow(TFltkFormPeer& peer, int x, int y, int w, int h)
    : Fl_Double_Window(x, y, w, h), peer_(peer) {}

int TFltkFormWindow::handle(int event) {
  switch (event) {
    case FL_KEYBOARD:
      return 0;  // no arrow-key navigation between widgets: the form's rules apply
    case FL_PUSH: {
      const int used = Fl_Double_Window::handle(event);
      return used ? used : 1;  // a press on the form's own area: its drag comes here too
    }
    case FL_ENTER:
    case FL_MOVE:
    case FL_DRAG: {
      Fl_Double_Window::handle(event);
      peer_.PointerMovedTo(Fl::event_x(), Fl::event_y(), event != FL_ENTER);
      return 1;
    }
    default:
      return Fl_Double_Window::handle(event);
  }
}

void TFltkFormWindow::resize(int x, int y, int w, int h) {
  Fl_Double_Window::resize(x, y, w, h);
  peer_.WindowResized();
}

void TFltkFormWindow::UseOverrideRedirect(bool on) {
  if (on) set_flag(OVERRIDE);
  else clear_flag(OVERRIDE);
}

// ---- The peer -------------------------------------------------------------------------------

TFltkFormPeer::TFltkFormPeer(TForm& form) : TFormPeerBase(form) {
  int width = 0, height = 0;
  ClientSizeOf(form, width, height);
  Fl_Group::current(nullptr);
  window_ = std::make_unique<TFltkFormWindow>(*this, form.Left, form.Top, width, height);
  Fl_Group::current(nullptr);
  window_->copy_label(form.Caption.c_str());
  window_->box(FL_FLAT_BOX);
  window_->color(FlColor(form.Color));
  window_->resizable(nullptr);
  window_->callback(CloseBoxPressed);
  CreateControlWidgets(form, *window_, *this);
  Fl_Group::current(nullptr);
  SetIcon();
  Relayout();
}

TFltkFormPeer::~TFltkFormPeer() = default;  // the window deletes every widget in it

TFltkFormPeer* TFltkFormPeer::OfWindow(Fl_Window* window) {
  while (window && window->window()) window = window->window();
  auto* formWindow = dynamic_cast<TFltkFormWindow*>(window);
  return formWindow ? &formWindow->Peer() : nullptr;
}

void TFltkFormPeer::Show() {
  const bool firstShow = !window_->shown();
  if (firstShow) ApplyBeforeShow();
  window_->show();
  if (firstShow) ApplyAfterShow();
  UpdatePointerOfAllForms();
  Shown(firstShow);
}

void TFltkFormPeer::Hide() { window_->hide(); }

HWND TFltkFormPeer::Handle() { return window_->shown() ? HWND(fl_xid(window_.get())) : 0; }

void TFltkFormPeer::WindowPropertiesChanged() {
  if (!window_->shown()) return;  // all is applied at Show
  if (form_.ParentWindow != embeddedIn_) {
    // A new home: put the window there (or back on the desktop) as at a first show.
    window_->hide();
    embeddedIn_ = 0;
    parentWatch_.reset();
    ApplyBeforeShow();
    window_->show();
    ApplyAfterShow();
  } else if (!embeddedIn_) {
    window_->border(form_.BorderStyle != bsNone);
    if (WantsFullScreen(form_) && (!WindowManagerRunning() || window_->override())) PlaceFullScreen();
    ApplyAfterShow();
  }
  UpdatePointerOfAllForms();
}

void TFltkFormPeer::BoundsChanged() {
  int width = 0, height = 0;
  ClientSizeOf(form_, width, height);
  if (window_->shown() && form_.BorderStyle != bsNone && !embeddedIn_) {
    // Width and Height are outer sizes: take the frame off.
    width = std::max(1, form_.Width - (window_->decorated_w() - window_->w()));
    height = std::max(1, form_.Height - (window_->decorated_h() - window_->h()));
  }
  window_->resize(form_.Left + frameLeft_, form_.Top + frameTop_, width, height);
}

void TFltkFormPeer::Invalidate() { window_->redraw(); }

bool TFltkFormPeer::InsideSize(int& width, int& height) const {
  width = window_->w();
  height = window_->h();
  return true;
}

void TFltkFormPeer::PlaceWidgets() {
  PlaceControlWidgets(form_, 0, 0);
  window_->redraw();
}

void TFltkFormPeer::ApplyBeforeShow() {
  // A foreign parent that no longer exists went away since it was chosen: the window still goes
  // the embedded way, and the watch set up when it moves in finds the parent gone.
  const bool embed = form_.ParentWindow != 0;
  int width = 0, height = 0;
  ClientSizeOf(form_, width, height);
  TRect parentRect;
  if (embed && QueryWindowRect(fl_display, Window(form_.ParentWindow), parentRect))
    SizeInForeignParent(parentRect.Right - parentRect.Left, parentRect.Bottom - parentRect.Top, width, height);
  window_->border(!embed && form_.BorderStyle != bsNone);
  if (!window_->border()) frameLeft_ = frameTop_ = 0;
  // A window the manager doesn't take on can be moved into the foreign window cleanly; and only
  // such a window can cover several monitors, as managers make full screen one monitor.
  window_->UseOverrideRedirect(embed || SpansMonitors());
  if (embed) {
    window_->resize(-width - 16, -height - 16, width, height);  // out of sight until it moves in
  } else if (WantsFullScreen(form_)) {
    PlaceFullScreen();
  } else {
    // Where the frame was last time (none at the first show: then FrameExtentsChanged moves it).
    window_->resize(form_.Left + frameLeft_, form_.Top + frameTop_, width, height);
  }
  if (IsFrameResizable(form_) && !embed) window_->size_range(1, 1);
  else window_->size_range(window_->w(), window_->h(), window_->w(), window_->h());
}

bool TFltkFormPeer::SpansMonitors() const {
  return WantsFullScreen(form_) && form_.CoversAllMonitors && DistinctMonitors().size() > 1;
}

void TFltkFormPeer::PlaceFullScreen() {
  const TRect r = FullScreenRect(form_);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  window_->resize(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  // FLTK maps a window whose corner lies on no monitor onto one, and then takes the corner it
  // asked for as the window's: only the server's own move puts it back.
  if (const Window xid = window_->shown() ? fl_xid(window_.get()) : 0)
    XMoveResizeWindow(fl_display, xid, r.Left, r.Top, unsigned(r.Right - r.Left), unsigned(r.Bottom - r.Top));
}

void TFltkFormPeer::ApplyAfterShow() {
  const Window xid = fl_xid(window_.get());
  if (!xid) return;
  if (form_.ParentWindow && !embeddedIn_ && window_->override()) {
    EmbedInto(form_.ParentWindow);
    return;
  }
  // FLTK names only the windows a manager takes on; ours is found by its caption all the same.
  if (window_->override()) XStoreName(fl_display, xid, form_.Caption.c_str());
  // First, with no round trip before it: it then reaches the server with the map request, before
  // the manager reads the hints (some read them only when they take the window on).
  if (!form_.BorderIconsMinMax && form_.BorderStyle != bsNone) SetSystemMenuOnly(xid, IsFrameResizable(form_));
  WatchProperties(xid);
  const bool fullScreen = WantsFullScreen(form_);
  if (WindowManagerRunning() && !window_->override()) {
    SetWindowState(xid, "_NET_WM_STATE_FULLSCREEN", fullScreen);
    SetWindowState(xid, "_NET_WM_STATE_ABOVE", form_.FormStyle == fsStayOnTop);
    const bool maximized = form_.WindowState == wsMaximized && !fullScreen;
    SetWindowState(xid, "_NET_WM_STATE_MAXIMIZED_VERT", maximized);
    SetWindowState(xid, "_NET_WM_STATE_MAXIMIZED_HORZ", maximized);
  } else {
    // Nobody arranges this window: the geometry is ours to set, and top-most means raised.
    if (fullScreen) PlaceFullScreen();
    if (form_.WindowState == wsMaximized && !fullScreen) {
      int x = 0, y = 0, w = 0, h = 0;
      Fl::screen_work_area(x, y, w, h, Fl::screen_num(window_->x(), window_->y()));
      window_->resize(x, y, w, h);
    }
    if (form_.FormStyle == fsStayOnTop || fullScreen) RaiseWindow(xid);
  }
  if (fullScreen) ActivateWindow(xid);
}

void TFltkFormPeer::EmbedInto(HWND parent) {
  embeddedIn_ = parent;
  // Watched before the move, so that a parent going away at any moment from here on is noticed.
  parentWatch_ = std::make_unique<TForeignParentWatch>(
      Window(parent), fl_xid(window_.get()), [this](int width, int height) {
        if (window_->shown()) ForeignParentResized(width, height);
      },
      [this] { Guarded([this] { form_.ParentWindowGone(); }); });
  ReparentWindow(fl_xid(window_.get()), Window(parent), 0, 0);
}

void TFltkFormPeer::ResizeInForeignParent(int width, int height) { window_->resize(0, 0, width, height); }

void TFltkFormPeer::SetIcon() {
  if (form_.IconResource.empty()) return;
  TRgbaPicture icon;
  std::string error;
  if (!DecodePicture(EmbeddedResource(form_.IconResource), 32, icon, &error)) {
    ReportRawLine(form_.Caption + ": icon \"" + form_.IconResource + "\": " + error);
    return;
  }
  Fl_RGB_Image image(icon.Rgba.data(), icon.Width, icon.Height, 4);
  window_->icon(&image);  // copied
}

void TFltkFormPeer::WindowResized() {
  // Inside a foreign window the form sits at its corner, wherever FLTK thinks it is.
  const bool inForeignWindow = embeddedIn_ || (window_->override() && form_.ParentWindow);
  const bool framed = window_->shown() && !embeddedIn_;
  TWindowBounds bounds;
  bounds.Left = window_->x() - frameLeft_;
  bounds.Top = window_->y() - frameTop_;
  bounds.Width = framed ? window_->decorated_w() : window_->w();
  bounds.Height = framed ? window_->decorated_h() : window_->h();
  bounds.ClientWidth = window_->w();
  bounds.ClientHeight = window_->h();
  WindowMoved(bounds, inForeignWindow, window_->shown());
}

void TFltkFormPeer::CloseRequested() {
  Guarded([this] { form_.Close(); });
}

void TFltkFormPeer::FrameExtentsChanged() {
  const bool framed = window_->shown() && !embeddedIn_ && !window_->override() && window_->border();
  TFrameExtents extents;
  if (!framed || !ReadFrameExtents(fl_xid(window_.get()), extents)) extents = {};
  if (extents.Left == frameLeft_ && extents.Top == frameTop_) return;
  // The manager keeps the window's inside where we ask (FLTK gives it static gravity), so the
  // inside moves by the change, to keep the frame's corner at Left, Top; and a dialog stays
  // within its work area with the frame it really has.
  int left = form_.Left, top = form_.Top;
  frameLeft_ = extents.Left;
  frameTop_ = extents.Top;
  if (FollowsMonitorDensity(form_) && form_.WindowState == wsNormal) {
    const TRect outer{left, top, left + extents.Left + window_->w() + extents.Right,
                      top + extents.Top + window_->h() + extents.Bottom};
    const TPoint corner = PlacedWithin(outer, System().MonitorWorkArea({left, top}));
    left = corner.X, top = corner.Y;
  }
  if (form_.WindowState == wsNormal && !WantsFullScreen(form_)) window_->position(left + frameLeft_, top + frameTop_);
  else WindowResized();  // the manager places it: only the form's numbers change
}

bool TFltkFormPeer::FocusWidget(TControl& control) {
  auto* peer = dynamic_cast<TFltkControlPeer*>(control.Peer());
  if (!peer) return false;
  Fl_Widget& widget = peer->Widget();
  if (!widget.take_focus()) Fl::focus(&widget);
  window_->redraw();
  return true;
}

// ---- Keyboard and pointer -------------------------------------------------------------------

int TFltkFormPeer::HandleKey(int event, Fl_Window* window) {
  if (!window_->shown()) return Fl::handle_(event, window);
  TControl* focused = ControlOfWidget(Fl::focus());
  // FLTK sends FL_SHORTCUT for a key that no widget was given as FL_KEYBOARD.
  TKeyStroke stroke{VirtualKeyOfEvent(), KeyCharOfEvent(), ShiftStateOfEvent(), event == FL_KEYBOARD};
  // A character changed by a handler can't be handed on: the widget reads FLTK's event text.
  return KeyPressed(focused, stroke) ? 1 : Fl::handle_(event, window);
}

int TFltkFormPeer::HandleWheel() {
  const int notches = Fl::event_dy();
  if (notches == 0 || !form_.OnMouseWheel) return 0;
  const int wheelDelta = -notches * 120;  // positive: turned away from the user
  const TShiftState shift = ShiftStateOfEvent();
  const int x = Fl::event_x_root(), y = Fl::event_y_root();
  bool handled = false;
  Guarded([&] { form_.OnMouseWheel(&form_, shift, wheelDelta, x, y, handled); });
  return 1;
}

void TFltkFormPeer::PointerMovedTo(int x, int y, bool moveEvent) {
  pointerX_ = x, pointerY_ = y;
  UpdatePointer();
  if (!moveEvent || !form_.OnMouseMoveForm || ControlAt(form_, x, y)) return;
  const TShiftState shift = ShiftStateOfEvent();
  Guarded([&] { form_.OnMouseMoveForm(&form_, shift, x, y); });
}

void TFltkFormPeer::UpdatePointer() {
  switch (PointerShapeOver(form_, ControlAt(form_, pointerX_, pointerY_), PointerHiddenByCount())) {
    case TPointerShape::FieldsOwn: return;  // the text field sets it
    case TPointerShape::Hidden: window_->cursor(FL_CURSOR_NONE); return;
    case TPointerShape::Hand: window_->cursor(FL_CURSOR_HAND); return;
    case TPointerShape::Arrow: window_->cursor(FL_CURSOR_DEFAULT); return;
  }
}

void InstallFrameExtentsWatch() {
  Fl::add_system_handler(
      [](void* event, void*) {
        const XEvent& x = *static_cast<const XEvent*>(event);
        if (!IsFrameExtentsChange(x)) return 0;
        if (TFltkFormPeer* peer = TFltkFormPeer::OfWindow(fl_find(x.xproperty.window))) peer->FrameExtentsChanged();
        return 0;  // FLTK may want it too
      },
      nullptr);
}

void UpdatePointerOfAllForms() {
  for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
    if (TFltkFormPeer* peer = TFltkFormPeer::OfWindow(window)) {
      peer->UpdatePointer();
    } else {
      window->cursor(PointerHiddenByCount() ? FL_CURSOR_NONE : FL_CURSOR_DEFAULT);
    }
  }
}
