/*
 * Keeps a form's numbers, layout, focus and OnResize in step with its window. A window event
 * updates the form's fields first, then Relayout aligns the controls and has the backend place
 * their widgets, and NotifyResize comes last, so that an OnResize handler finds the layout done.
 * WindowMoved and Shown share the size last reported, which decides whether a size is new.
 */
#include "FormPeer.h"

#include <algorithm>
#include <vector>

#include "DialogKeys.h"
#include "DpiScaling.h"
#include "Layout.h"

void TFormPeerBase::Relayout() {
  int width = 0, height = 0;
  if (inRelayout_ || !InsideSize(width, height)) return;
  inRelayout_ = true;
  AlignControls(form_, width, height);
  PlaceWidgets();
  inRelayout_ = false;
}

void TFormPeerBase::FocusControl(TControl* control, bool selectText) {
  if (!control || !FocusWidget(*control)) return;
  if (selectText)
    if (auto* edit = dynamic_cast<TEdit*>(control)) edit->SelectAll();
}

void TFormPeerBase::WindowMoved(const TWindowBounds& bounds, bool inForeignWindow, bool shown) {
  form_.Left = inForeignWindow ? 0 : bounds.Left;
  form_.Top = inForeignWindow ? 0 : bounds.Top;
  form_.Width = bounds.Width;
  form_.Height = bounds.Height;
  form_.ClientWidth = bounds.ClientWidth;
  form_.ClientHeight = bounds.ClientHeight;
  Relayout();
  // While the form is hidden the size isn't recorded as reported, so Shown still finds it new.
  if (shown) NotifyResize(false);
}

void TFormPeerBase::Shown(bool firstShow) {
  if (firstShow) {
    const std::vector<TControl*> order = FocusableControls(form_);
    if (order.empty()) FocusWindow();
    else FocusControl(order.front(), true);
  }
  NotifyResize(firstShow);
}

bool TFormPeerBase::KeyPressed(TControl* focused, TKeyStroke& stroke) {
  // The keyboard focus can be on another form's control, which this form's rules must not press or
  // send keys to.
  if (focused && FormOfControl(focused) != &form_) focused = nullptr;
  const TKeyOutcome outcome = HandleFormKey(form_, focused, stroke);
  if (outcome.Focus) FocusControl(outcome.Focus, true);
  return outcome.Used;
}

void TFormPeerBase::SizeInForeignParent(int parentWidth, int parentHeight, int& width, int& height) const {
  if (form_.Align == alClient) {
    width = std::max(1, parentWidth);
    height = std::max(1, parentHeight);
  } else {
    ClientSizeOf(form_, width, height);
  }
}

void TFormPeerBase::ForeignParentResized(int parentWidth, int parentHeight) {
  int width = 0, height = 0, ourWidth = 0, ourHeight = 0;
  if (form_.Align != alClient || !InsideSize(ourWidth, ourHeight)) return;
  SizeInForeignParent(parentWidth, parentHeight, width, height);
  if (width != ourWidth || height != ourHeight) ResizeInForeignParent(width, height);
}

namespace {

void TellFontsChanged(TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Control(i);
    if (control->Peer()) control->Peer()->FontChanged();
    if (auto* container = dynamic_cast<TWinControl*>(control)) TellFontsChanged(*container);
  }
}

}  // namespace

bool TFormPeerBase::DpiChanged(int dpi) {
  if (!FollowsMonitorDensity(form_) || dpi <= 0 || dpi == form_.PixelsPerInch) return false;
  // Scaling comes first, because the fonts and places the widgets take next are those of the
  // scaled controls.
  ScaleFormToDpi(form_, dpi);
  TellFontsChanged(form_);
  Relayout();
  return true;
}

void TFormPeerBase::NotifyResize(bool always) {
  if (!always && form_.Width == notifiedWidth_ && form_.Height == notifiedHeight_) return;
  // Stored before the handler runs, so that a nested call with the same size ends above instead of
  // raising OnResize again.
  notifiedWidth_ = form_.Width;
  notifiedHeight_ = form_.Height;
  if (form_.OnResize) Guarded([this] { form_.OnResize(&form_); });
}
