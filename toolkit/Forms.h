// Our small VCL: components, controls, forms and the application object.
//
// These classes only hold properties and events; a backend (toolkit/linux on FLTK and X11,
// toolkit/win32 on Win32) turns a form into real windows and widgets when it is first shown, and
// keeps them in step through the setters below. Event handlers are plain std::function members
// bound by the form's code.
//
// Sections: basic types - TComponent - TControl and its kinds - TForm - TTimer - TApplication.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenGL.h"     // kDefaultSamples
#include "PlatformTypes.h"  // HWND
#include "ScreenGeometry.h"

class TComponent;
using TObject = TComponent;

// ---- Basic types ----------------------------------------------------------------------------

// Colours as red, green, blue; system colours are resolved by the backend.
struct TColor {
  std::uint8_t R = 0, G = 0, B = 0;
  bool System = false;  // then R holds a TSystemColor
  friend bool operator==(const TColor&, const TColor&) = default;
};
enum TSystemColor : std::uint8_t { clBtnFaceIndex, clWindowTextIndex, clGradientActiveCaptionIndex, clWindowIndex };
constexpr TColor SystemColor(TSystemColor c) { return {std::uint8_t(c), 0, 0, true}; }
constexpr TColor clBtnFace = SystemColor(clBtnFaceIndex);
constexpr TColor clWindowText = SystemColor(clWindowTextIndex);
constexpr TColor clWindow = SystemColor(clWindowIndex);
constexpr TColor clGradientActiveCaption = SystemColor(clGradientActiveCaptionIndex);
constexpr TColor clBlack{0, 0, 0};
constexpr TColor clNavy{0, 0, 128};
constexpr TColor clMoneyGreen{192, 220, 192};

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;  // negative: character height in pixels at 96 dots per inch
  TColor Color = clWindowText;
  bool Bold = false, Underline = false;
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TBevelCut { bvNone, bvLowered, bvRaised };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;  // set of the bits below
enum : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crHandPoint = -21;
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2;

using TNotifyEvent = std::function<void(TObject* sender)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
using TKeyEvent = std::function<void(TObject* sender, int& key, TShiftState shift)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
// handled may be set to true to stop further handling; mousePos in screen pixels.
using TMouseWheelEvent = std::function<void(TObject* sender, TShiftState shift, int wheelDelta, int mouseX,
                                            int mouseY, bool& handled)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

// ---- Components -----------------------------------------------------------------------------

// A component is owned by its owner, which frees it (and all it owns) in reverse order of creation.
class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string Name;
  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return int(components_.size()); }
  TComponent* Component(int index) const { return components_[size_t(index)]; }
  TComponent* FindComponent(const std::string& name) const;

  // Told once the owner's whole description has been read, in the order of the description.
  virtual void Loaded() {}
  bool Designing() const { return false; }  // never inside a form designer here

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;  // owned
};

// ---- Controls -------------------------------------------------------------------------------

class TWinControl;
class TControlPeer;  // the backend's widget behind a control

class TControl : public TComponent {
 public:
  TControl(TComponent* owner, TWinControl* parent);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  // Bounds inside the parent's client area, in pixels.
  int Left = 0, Top = 0, Width = 0, Height = 0;
  TAlign Align = alNone;
  std::string Caption;
  TFont Font;
  bool ParentFont = true;  // use the parent's font rather than Font
  TColor Color = clBtnFace;
  bool Transparent = false;
  std::string Hint;
  TCursor Cursor = crDefault;
  int TabOrder = -1;  // position in the form's focus order; -1: takes no focus

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void SetBounds(int left, int top, int width, int height);
  void Invalidate();  // draw again soon
  const TFont& EffectiveFont() const;

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;

  TControlPeer* Peer() const { return peer_; }
  void SetPeer(TControlPeer* peer) { peer_ = peer; }  // by the backend

 private:
  TWinControl* parent_;
  bool visible_ = true;
  TControlPeer* peer_ = nullptr;
};

class TWinControl : public TControl {
 public:
  using TControl::TControl;
  int ControlCount() const { return int(controls_.size()); }
  TControl* Control(int index) const { return controls_[size_t(index)]; }

 private:
  friend class TControl;
  std::vector<TControl*> controls_;  // in creation order; owned through the component tree
};

// Panels, group boxes: containers with a frame.
class TPanel : public TWinControl {
 public:
  using TWinControl::TWinControl;
  TBevelCut BevelOuter = bvRaised, BevelInner = bvNone;
  TBorderStyle BorderStyle = bsNone;  // bsSingle: a thin line round the panel
};
class TGroupBox : public TWinControl {
 public:
  using TWinControl::TWinControl;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
};

// A picture drawn at natural size from its top-left corner.
class TImage : public TControl {
 public:
  using TControl::TControl;
  int PictureWidth = 0, PictureHeight = 0;
  std::vector<std::uint8_t> PictureRGB;  // top row first, 3 bytes a pixel
};

class TEdit : public TWinControl {
 public:
  using TWinControl::TWinControl;
  std::string Text() const;
  void SetText(const std::string& text);
  void SelectAll();
  // The most characters the user can type or paste in; 0: no limit. Read when the widget is
  // made, so set it before the form is shown. SetText is not held to it.
  int MaxLength = 0;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;

 private:
  friend class TControlPeer;
  std::string text_;  // while there is no widget
};

class TButton : public TWinControl {
 public:
  using TWinControl::TWinControl;
  bool Default = false;  // Enter anywhere but on another push button presses it
  bool Cancel = false;   // Escape presses it
  TModalResult ModalResult = mrNone;  // given to the form when pressed

  // The modal result a press gives the form; a bit-button's kind fills in mrNone.
  TModalResult PressResult() const;
  // A press, however it came (mouse, Enter, Space): a modal result other than mrNone goes to the
  // form first, then OnClick runs under the application's error guard.
  void Click();
};

enum TBitBtnKind { bkCustom, bkOK, bkCancel };
class TBitBtn : public TButton {
 public:
  using TButton::TButton;
  TBitBtnKind Kind = bkCustom;
  std::string GlyphResource;  // name of a built-in picture; empty: none
};

// An OpenGL drawing surface. The owner draws in OnRender with the surface's context current.
class TGLViewControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  ~TGLViewControl() override;
  std::function<void(int width, int height)> OnRender;
  // Samples a pixel its window asks for, for smooth edges (0: none); read when the window is
  // made. A GL that offers fewer gives what it has, down to none. New views start with
  // DefaultSamples, which the program's command line may set before any form is made.
  static inline int DefaultSamples = kDefaultSamples;
  int Samples = DefaultSamples;
  // Called while the context is still current, before it goes away: when the view is destroyed,
  // and also when it or its form is hidden (a later show draws with a new context).
  std::function<void()> OnContextClosing;
};

// ---- Forms ----------------------------------------------------------------------------------

class TFormPeer;
class TTimer;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // Client size; Width and Height of TControl are the outer size.
  int ClientWidth = 0, ClientHeight = 0;
  // The dots per inch the bounds and fonts of the form and its controls are in: 96 as designed,
  // then its monitor's, taken before a framed window is first made and again when the system
  // moves it to a monitor of another density (see DpiScaling.h).
  int PixelsPerInch = 96;
  TBorderStyle BorderStyle = bsSizeable;
  bool BorderIconsMinMax = true;  // false: system menu and close box only
  TFormStyle FormStyle = fsNormal;
  TWindowState WindowState = wsNormal;
  bool KeyPreview = false;
  bool ShowHint = false;
  std::string IconResource;  // name of a built-in picture
  // A foreign window this form lives in, at its top-left corner; 0: a top-level window. With
  // Align alClient the form fills that window and follows its size.
  HWND ParentWindow = 0;
  // Full screen (see WantsFullScreen) over every monitor rather than the one under the form's
  // corner, following monitors as they come and go (at once where the system tells, through
  // MonitorsChanged; else at the check every kMonitorCheckMs while shown).
  bool CoversAllMonitors = false;
  static constexpr int kMonitorCheckMs = 1000;

  TNotifyEvent OnCreate, OnDestroy, OnResize, OnShow;
  TKeyPressEvent OnKeyPress;
  TMouseMoveEvent OnMouseMoveForm;  // over parts of the client area that no control covers
  TMouseWheelEvent OnMouseWheel;
  TCloseQueryEvent OnCloseQuery;

  // Runs after the constructor: every component's Loaded, then OnCreate (errors go to the
  // application's error box, and the rest of the handler is skipped).
  void AfterConstruction();
  // Runs OnDestroy once; the owner calls it before deleting the form.
  void BeforeDestruction();
  void Show();
  void Hide();
  // Asks the form to close: a modal form ends its modal run with mrCancel; the main form ends
  // the application.
  void Close();
  // The foreign window the form lived in went away, and its window with it: the form is hidden,
  // and the main form's loss ends the application (no close query: nothing is left to keep).
  void ParentWindowGone();
  TModalResult ShowModal();
  TModalResult ModalResult = mrNone;
  // The system tells that monitors came, went or moved: every shown form over all monitors
  // follows now rather than at its next check.
  static void MonitorsChanged();
  // The native window; 0 before the form is first shown.
  HWND Handle();

  TFormPeer* FormPeer() const { return formPeer_; }
  bool Modal() const { return modal_; }
  // The focus order: controls with TabOrder >= 0, by TabOrder.
  std::vector<TControl*> FocusOrder() const;

 private:
  // The window and its widgets, made by the backend the first time they are needed.
  void CreatePeer();
  // For a form over every monitor: places it again, and tells it its views changed, when the
  // monitors did.
  void CheckMonitors();
  TTimer* monitorCheck_ = nullptr;
  std::vector<TRect> monitors_;
  TFormPeer* formPeer_ = nullptr;  // also the control peer, deleted with it
  bool modal_ = false;
  bool destroying_ = false;
};

// The form a control lies on (itself for a form); nullptr for a control on none.
TForm* FormOfControl(TControl* control);
// Labels and pictures: painted by their parent, so they lie under its windowed controls.
bool IsGraphic(const TControl& control);
// A form that covers its monitor: maximized, borderless and top-most.
bool WantsFullScreen(const TForm& form);

// ---- Timer ----------------------------------------------------------------------------------

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  int Interval = 1000;  // milliseconds
  TNotifyEvent OnTimer;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

 private:
  bool enabled_ = false;
};

// ---- Application ----------------------------------------------------------------------------

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  std::string Title = "3D Zindle Clock 2";
  TForm* MainForm = nullptr;
  // Runs between event deliveries while the loop is otherwise idle; set done = false to be
  // called again at once (continuous animation), true to wait for the next event.
  std::function<void(TObject* sender, bool& done)> OnIdle;

  void Initialize();
  // Constructs a form, stores it in ref and runs its AfterConstruction; the first form to be
  // finished becomes the main form.
  template <class T>
  void CreateForm(T*& ref) {
    ref = new T(this);  // owned by the application through the component tree
    ref->AfterConstruction();
    if (!MainForm) MainForm = ref;
  }
  // Shows the main form unless a quit is pending, then handles events until the quit.
  void Run();
  // Queues a quit; the loop takes it when it next looks.
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Runs a handler; an error it raises is shown in the error box and does not propagate.
  void Guard(const std::function<void()>& handler);
  // The error box: the message (a period appended when its last character sorts above '.'),
  // captioned with Title, with an error icon.
  void ShowException(const std::exception& error);
  // Handles the waiting events (waiting up to maxWaitSeconds when there are none), then runs
  // OnIdle once.
  void ProcessMessages(double maxWaitSeconds = 0);

 private:
  bool terminated_ = false;
  bool idleDone_ = true;
};

extern TApplication* Application;

// The simple message box: the text, one OK button, captioned with the application's title.
void ShowMessage(const std::string& text);
