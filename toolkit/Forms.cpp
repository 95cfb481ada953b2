// The platform-neutral part of components, controls, forms and the application object.
#include "Forms.h"

#include <algorithm>

#include "Backend.h"
#include "Diagnostics.h"
#include "DpiScaling.h"
#include "Monitors.h"
#include "WorkAreaFit.h"

// ---- Backend selection ----------------------------------------------------------------------

namespace {

// No window system: forms stay windowless, message boxes become diagnostics.
class THeadlessBackend : public TBackend {
 public:
  TFormPeer* CreateFormPeer(TForm&) override { return nullptr; }
  void ProcessEvents(double) override {}
  void ShowMessageBox(const std::string& text, const std::string& caption, TMessageIcon) override {
    ReportRawLine(caption + ": " + text);
  }
  void StartTimer(TTimer&) override {}
  void StopTimer(TTimer&) override {}
};

// Being the initial value of currentBackend, this object lets Backend() return a valid reference
// before any SetBackend call, and again after SetBackend(nullptr).
THeadlessBackend headlessBackend;
TBackend* currentBackend = &headlessBackend;

}  // namespace

TBackend& Backend() { return *currentBackend; }
void SetBackend(TBackend* backend) { currentBackend = backend ? backend : &headlessBackend; }

// The frame is the outer size less the client size, in pixels at PixelsPerInch, then scaled to
// dpi: Width 408 with ClientWidth 400 gives 8 to scale. A client size larger than the outer one
// counts as no frame, not a negative one.
TSize TBackend::FrameSize(const TForm& form, int dpi) {
  if (form.BorderStyle == bsNone) return {};
  return {ScalePixels(std::max(form.Width - form.ClientWidth, 0), form.PixelsPerInch, dpi),
          ScalePixels(std::max(form.Height - form.ClientHeight, 0), form.PixelsPerInch, dpi)};
}

// ---- Components -----------------------------------------------------------------------------

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

// The loop ends because each deleted component erases itself from components_ below. A component
// deleted on its own leaves the list the same way, so its owner does not free it again.
TComponent::~TComponent() {
  // Free owned components in reverse order of creation; each one unregisters itself.
  while (!components_.empty()) delete components_.back();
  if (owner_) {
    auto& siblings = owner_->components_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

// Looks only at directly owned components, not at what those own in turn. Of several with the same
// name the one created first is found.
TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : components_)
    if (c->Name == name) return c;
  return nullptr;
}

// ---- Controls -------------------------------------------------------------------------------

TControl::TControl(TComponent* owner, TWinControl* parent) : TComponent(owner), parent_(parent) {
  if (parent_) parent_->controls_.push_back(this);
}

// The parent must still be alive here, since its controls_ is edited. Reverse creation order in
// the owner ensures that for a child created after its parent.
TControl::~TControl() {
  if (parent_) {
    auto& siblings = parent_->controls_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  delete peer_;
}

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  if (peer_) peer_->VisibleChanged();
}

// Assigning Left, Top, Width or Height directly does not reach the widget; once a peer exists, a
// move has to come through here.
void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left, Top = top, Width = width, Height = height;
  if (peer_) peer_->BoundsChanged();
}

void TControl::Invalidate() {
  if (peer_) peer_->Invalidate();
}

// Climbs until a control with ParentFont false or without a parent. The reference points into that
// control's Font, so it lasts no longer than that control.
const TFont& TControl::EffectiveFont() const {
  return ParentFont && parent_ ? parent_->EffectiveFont() : Font;
}

// Once a widget exists it holds the current text, including what the user typed; text_ then only
// has the last SetText.
std::string TEdit::Text() const { return Peer() ? Peer()->Text() : text_; }

void TEdit::SetText(const std::string& text) {
  text_ = text;
  if (Peer()) Peer()->SetText(text);
}

void TEdit::SelectAll() {
  if (Peer()) Peer()->SelectAll();
}

// The surface goes while OnContextClosing still exists: ~TControl would be too late for it.
TGLViewControl::~TGLViewControl() {
  delete Peer();
  // ~TControl deletes peer_ too, so without this reset the same peer would be freed twice.
  SetPeer(nullptr);
}

// An explicit ModalResult wins over the kind: a bkOK button with mrNone gives mrOk, but with
// mrCancel set it gives mrCancel.
TModalResult TButton::PressResult() const {
  if (ModalResult != mrNone) return ModalResult;
  if (const auto* bitButton = dynamic_cast<const TBitBtn*>(this)) {
    if (bitButton->Kind == bkOK) return mrOk;
    if (bitButton->Kind == bkCancel) return mrCancel;
  }
  return mrNone;
}

// The result goes to the nearest form up the parent chain before OnClick runs, so the handler can
// still change it, for instance back to mrNone to keep a modal run going.
void TButton::Click() {
  if (const TModalResult result = PressResult(); result != mrNone)
    for (TControl* c = this; c; c = c->Parent())
      if (auto* form = dynamic_cast<TForm*>(c)) {
        form->ModalResult = result;
        break;
      }
  if (!OnClick) return;
  if (Application) Application->Guard([this] { OnClick(this); });
  else OnClick(this);
}

// ---- Forms ----------------------------------------------------------------------------------

namespace {

// The forms over all monitors that have been shown: they follow monitor changes.
std::vector<TForm*> watchingMonitors;

}  // namespace

// A form has no parent control, and ParentFont = false makes it the place where EffectiveFont
// stops climbing.
TForm::TForm(TComponent* owner) : TWinControl(owner, nullptr) {
  ParentFont = false;
  SetVisible(false);  // a form is on screen only once shown
}

// Owned components must be deleted here rather than left to ~TComponent: by then this form's
// controls_ is already destroyed, and each child's ~TControl still erases itself from it.
TForm::~TForm() {
  watchingMonitors.erase(std::remove(watchingMonitors.begin(), watchingMonitors.end(), this), watchingMonitors.end());
  // The controls (and their widgets) go before the window that holds them.
  while (ComponentCount() > 0) delete Component(ComponentCount() - 1);
  formPeer_ = nullptr;  // deleted as the control peer by ~TControl
}

// The flag is set before the handler runs, so a nested call does nothing. This is not called from
// ~TForm, where the derived form's members would already be gone.
void TForm::BeforeDestruction() {
  if (destroying_) return;
  destroying_ = true;
  if (OnDestroy) Application->Guard([this] { OnDestroy(this); });
}

// Each Loaded has its own guard, so one that throws does not keep the others or OnCreate from
// running. The count is read anew each round, which also reaches components that a Loaded adds.
void TForm::AfterConstruction() {
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Component(i);
    Application->Guard([c] { c->Loaded(); });
  }
  if (OnCreate) Application->Guard([this] { OnCreate(this); });
}

void TForm::CreatePeer() {
  if (formPeer_) return;
  if (FollowsMonitorDensity(*this)) {
    // The corner is copied first so that density and work area are asked for the same point,
    // whatever scaling does to Left and Top. Fitting comes after scaling because it has to judge
    // the scaled size.
    const TPoint designed{Left, Top};
    ScaleFormToDpi(*this, System().MonitorDpi(designed));
    const auto frameAt = [this](int dpi) { return Backend().FrameSize(*this, dpi); };
    FitIntoWorkArea(*this, System().MonitorWorkArea(designed), frameAt);
  }
  formPeer_ = Backend().CreateFormPeer(*this);
  SetPeer(formPeer_);
}

void TForm::Show() {
  CreatePeer();
  SetVisible(true);
  if (formPeer_) formPeer_->Show();
  // monitorCheck_ doubles as the mark that this form is already registered, so repeated shows add
  // neither a second timer nor a second entry in watchingMonitors. Hide leaves the timer running.
  if (CoversAllMonitors && !monitorCheck_) {
    monitors_ = DistinctMonitors();
    monitorCheck_ = new TTimer(this);
    monitorCheck_->Interval = kMonitorCheckMs;
    monitorCheck_->OnTimer = [this](TObject*) { CheckMonitors(); };
    monitorCheck_->SetEnabled(true);
    watchingMonitors.push_back(this);
  }
  if (OnShow) Application->Guard([this] { OnShow(this); });
}

void TForm::MonitorsChanged() {
  for (TForm* form : watchingMonitors) form->CheckMonitors();
}

void TForm::CheckMonitors() {
  std::vector<TRect> monitors = DistinctMonitors();
  if (monitors == monitors_) return;
  monitors_ = std::move(monitors);
  if (!formPeer_ || !Visible()) return;
  formPeer_->WindowPropertiesChanged();
  // The window may keep its size (a monitor changed within it): the views change all the same.
  if (OnResize) Guarded([this] { OnResize(this); });
}

void TForm::Hide() {
  SetVisible(false);
  if (formPeer_) formPeer_->Hide();
}

// canClose starts true, so a form without a query handler closes, as does one whose handler throws
// before clearing it. A modal form is not hidden here: setting ModalResult ends the loop in
// ShowModal, which hides it.
void TForm::Close() {
  bool canClose = true;
  if (OnCloseQuery) Application->Guard([&] { OnCloseQuery(this, canClose); });
  if (!canClose) return;
  if (modal_) {
    ModalResult = mrCancel;
    return;
  }
  Hide();
  if (Application->MainForm == this) Application->Terminate();
}

void TForm::ParentWindowGone() {
  Hide();
  if (Application && Application->MainForm == this) Application->Terminate();
}

// The result is cleared and modal_ set before Show, so a leftover result cannot end the run at
// once, while OnShow may already set one or call Close. The wait is capped at 0.05 seconds so that
// a quit is noticed; the call then returns mrNone if no result was given.
TModalResult TForm::ShowModal() {
  ModalResult = mrNone;
  modal_ = true;
  Show();
  while (ModalResult == mrNone && !Application->Terminated()) Application->ProcessMessages(0.05);
  modal_ = false;
  Hide();
  return ModalResult;
}

// Makes the window if there is none yet, without showing it; 0 when the backend gives no peer.
HWND TForm::Handle() {
  CreatePeer();
  return formPeer_ ? formPeer_->Handle() : 0;
}

// Collects depth first, then sorts all containers' controls as one sequence. The stable sort keeps
// ties in tree order: TabOrders 1, 0, 1 come out as the 0, then the two 1s as collected. Hidden
// controls are included.
std::vector<TControl*> TForm::FocusOrder() const {
  std::vector<TControl*> order;
  std::function<void(const TWinControl&)> collect = [&](const TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
      TControl* c = parent.Control(i);
      if (c->TabOrder >= 0) order.push_back(c);
      if (auto* w = dynamic_cast<TWinControl*>(c)) collect(*w);
    }
  };
  collect(*this);
  std::stable_sort(order.begin(), order.end(), [](TControl* a, TControl* b) { return a->TabOrder < b->TabOrder; });
  return order;
}

// ---- Timer ----------------------------------------------------------------------------------

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}
TTimer::~TTimer() { SetEnabled(false); }

// Only a real change reaches the backend, so starts and stops alternate, and the destructor's call
// does nothing for a timer that is off.
void TTimer::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) Backend().StartTimer(*this);
  else Backend().StopTimer(*this);
}

// ---- Application ----------------------------------------------------------------------------

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) {
  Name = "Application";
  if (!Application) Application = this;
}

TApplication::~TApplication() {
  // Forms are freed here, while the application object still exists for their handlers; each
  // form's OnDestroy runs while the whole form object is still intact.
  while (ComponentCount() > 0) {
    TComponent* last = Component(ComponentCount() - 1);
    if (auto* form = dynamic_cast<TForm*>(last)) form->BeforeDestruction();
    delete last;
  }
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::Run() {
  if (!terminated_ && MainForm) MainForm->Show();
  while (!terminated_) ProcessMessages(idleDone_ ? 0.05 : 0.0);
}

void TApplication::ProcessMessages(double maxWaitSeconds) {
  Backend().ProcessEvents(maxWaitSeconds);
  // Starting from true means that with no OnIdle, or one that throws before setting done, Run
  // waits up to 0.05 seconds per round instead of spinning.
  bool done = true;
  if (OnIdle) Guard([&] { OnIdle(this, done); });
  idleDone_ = done;
}

void TApplication::Terminate() { terminated_ = true; }

// Only errors derived from std::exception are caught; anything else thrown passes through to the
// caller.
void TApplication::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

void TApplication::ShowException(const std::exception& error) {
  std::string message = error.what();
  // The cast makes bytes from 128 up, as in UTF-8 text, compare above '.' even where char is
  // signed. "Not found" gains a period; "Done." and "Done!" stay as they are.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  Backend().ShowMessageBox(message, Title, TMessageIcon::Error);
}

void ShowMessage(const std::string& text) {
  Backend().ShowMessageBox(text, Application ? Application->Title : std::string(), TMessageIcon::Plain);
}

TForm* FormOfControl(TControl* control) {
  for (TControl* c = control; c; c = c->Parent())
    if (auto* form = dynamic_cast<TForm*>(c)) return form;
  return nullptr;
}

bool IsGraphic(const TControl& control) {
  return dynamic_cast<const TLabel*>(&control) || dynamic_cast<const TImage*>(&control);
}

bool WantsFullScreen(const TForm& form) {
  return form.WindowState == wsMaximized && form.BorderStyle == bsNone && form.FormStyle == fsStayOnTop;
}
