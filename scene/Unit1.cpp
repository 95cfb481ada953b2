// The clock window.
//
// Sections: construction from the stored descriptions - start-up (FormCreate, AddNumeral,
// FormDestroy) - frame animation - viewer interaction - settings request.
#include "Unit1.h"

#include <cmath>
#include <optional>

#include "Diagnostics.h"
#include "EmbeddedResources.h"
#include "Exceptions.h"
#include "FormReader.h"
#include "Fonts.h"
#include "ModeLetter.h"
#include "Monitors.h"
#include "ScreenSaverClass.h"
#include "SettingsStore.h"
#include "System.h"
#include "Unit2.h"

TForm1* Form1 = nullptr;

namespace {

template <class T>
T* Named(const TGLScene& scene, const char* name) {
  auto* object = dynamic_cast<T*>(scene.FindSceneObject(name));
  if (!object) throw Exception(std::string("the stored scene has no object '") + name + "'");
  return object;
}

// Degrees as the single-precision properties take them, reduced into -180..180 while still in
// double precision: the hands' angles grow without end, and a float of 6 x 1e7 degrees is good
// only to 4 degrees. The reduction is exact.
float ReducedDegrees(double degrees) { return float(std::remainder(degrees, 360.0)); }

}  // namespace

// ---- Construction ---------------------------------------------------------------------------

TForm1::TForm1(TComponent* owner)
    : TForm(owner), GLCadencer1([] { return System().PerformanceCounter(); }) {
  // The window's own settings, its controls, the screensaver host and the event bindings.
  TFormReader reader;
  RegisterScreenSaverClass(reader);
  reader.AddHandler("FormCreate", TNotifyEvent([this](TObject* s) { FormCreate(s); }));
  reader.AddHandler("FormDestroy", TNotifyEvent([this](TObject* s) { FormDestroy(s); }));
  reader.AddHandler("FormResize", TNotifyEvent([this](TObject* s) { FormResize(s); }));
  reader.AddHandler("FormMouseWheel",
                    TMouseWheelEvent([this](TObject* s, TShiftState sh, int d, int x, int y, bool& handled) {
                      FormMouseWheel(s, sh, d, x, y, handled);
                    }));
  reader.AddHandler("GLSceneViewer1MouseDown", TMouseEvent([this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
                      GLSceneViewer1MouseDown(s, b, sh, x, y);
                    }));
  reader.AddHandler("GLSceneViewer1MouseMove", TMouseMoveEvent([this](TObject* s, TShiftState sh, int x, int y) {
                      GLSceneViewer1MouseMove(s, sh, x, y);
                    }));
  reader.AddHandler("ScreenSaver1PropertiesRequested",
                    TNotifyEvent([this](TObject* s) { ScreenSaver1PropertiesRequested(s); }));
  reader.AddField("ImageConfig", ImageConfig);
  reader.AddField("GLSceneViewer1", GLSceneViewer1);
  reader.AddField("ScreenSaver1", ScreenSaver1);
  if (std::string error; !reader.Read(EmbeddedResource("Unit1.form"), *this, "TForm1", &error))
    throw Exception("Unit1.form, " + error);

  // The scene, its material library and the viewer's settings.
  if (std::string error; !LoadSceneDescription(EmbeddedResource("Unit1.scene"), Scene, &error))
    throw Exception("Unit1.scene, " + error);
  SKY = Named<TGLEarthSkyDome>(Scene.Scene, "SKY");
  Space = Named<TGLDummyCube>(Scene.Scene, "Space");
  Clock = Named<TGLDummyCube>(Scene.Scene, "Clock");
  Text1 = Named<TGLSpaceText>(Scene.Scene, "Text1");
  Menu = Named<TGLDummyCube>(Scene.Scene, "Menu");
  StartPosss = Named<TGLDummyCube>(Scene.Scene, "StartPosss");
  ss = Named<TGLDummyCube>(Scene.Scene, "ss");
  StartPosmm = Named<TGLDummyCube>(Scene.Scene, "StartPosmm");
  mm = Named<TGLDummyCube>(Scene.Scene, "mm");
  StartPoshh = Named<TGLDummyCube>(Scene.Scene, "StartPoshh");
  hh = Named<TGLDummyCube>(Scene.Scene, "hh");
  Camera = Named<TGLCamera>(Scene.Scene, "Camera");

  GLCadencer1.Scene = &Scene.Scene;
  GLCadencer1.OnProgress = [this](TGLCadencer*, double dt, double t) { GLCadencer1Progress(nullptr, dt, t); };
  // The view draws the scene; the context's GL objects go before the context does.
  GLSceneViewer1->OnRender = [this](int width, int height) { Scene.Viewer.Render(width, height, MonitorViews); };
  GLSceneViewer1->OnContextClosing = [this] { Scene.Viewer.ReleaseGLResources(); };
  if (Application) Application->OnIdle = [this](TObject* s, bool& done) { Idle(s, done); };
}

TForm1::~TForm1() {
  if (Application) Application->OnIdle = nullptr;
  // The view first: its context may still be open, and closing it releases the scene's GL
  // objects, which must still exist (the members go before the base form frees its controls).
  delete GLSceneViewer1;
  GLSceneViewer1 = nullptr;
}

// ---- Start-up -------------------------------------------------------------------------------

std::string TForm1::FontFilePath() const {
  const std::string program = System().ProgramFilePath();
  const size_t slash = program.find_last_of("/\\");
  return (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + kDisplayFontFile;
}

void TForm1::FormCreate(TObject*) {
  if (ModeLetter(System().Arguments()) != "S") {
    ImageConfig->SetVisible(true);
    return;
  }
  StartClock();
}

void TForm1::StartClock(const std::optional<std::string>& title) {
  GLSceneViewer1->SetVisible(true);
  if (title) {
    std::string text = *title;
    if (LimitTitleLength(text))
      ReportDiagnostic("-text title longer than " + std::to_string(kMaxTitleLength) + " characters: cut to its first " +
                       std::to_string(kMaxTitleLength));
    Text1->Text = text;
  } else {
    Text1->Text = ReadTitleText();
  }

  if (AddFontFile(FontFilePath()) == 0) ShowMessage("Font not install!!!");
  BroadcastFontChange();
  Text1->Font.Name = kDisplayFontFamily;

  // Each pivot reads the clock anew; angles are worked out in double precision and set as single.
  TTimeOfDay now = System().LocalTime();
  StartPosss->SetRollAngle(float(-6.0 * now.Sec));
  now = System().LocalTime();
  StartPosmm->SetRollAngle(float(-(now.Min + now.Sec / 60.0) * 6.0));
  now = System().LocalTime();
  const int hour12 = now.Hour % 12 == 0 ? 12 : now.Hour % 12;
  StartPoshh->SetRollAngle(float(-(hour12 + now.Min / 60.0 + now.Sec / 3600.0) * 30.0));

  // Hours 10 and 11 are written as two one-digit numerals each.
  AddNumeral(90, 153, "1", 30);
  AddNumeral(193, 90, "2", -30);
  AddNumeral(210, 10, "3", 100);
  AddNumeral(163, -85, "4", -25);
  AddNumeral(110, -188, "5", 25);
  AddNumeral(10, -195, "6", 35);
  AddNumeral(-85, -183, "7", -20);
  AddNumeral(-148, -90, "8", 30);
  AddNumeral(-210, -10, "9", 30);
  AddNumeral(-178, 110, "1", 80);
  AddNumeral(-163, 80, "0", 30);
  AddNumeral(-110, 183, "1", 15);
  AddNumeral(-80, 158, "1", -30);
  AddNumeral(0, 200, "12", -30);
}

// x and y in hundredths of a scene unit; angle in degrees.
void TForm1::AddNumeral(int x, int y, const std::string& text, float angle) {
  auto* numeral = Menu->AddNewChild<TGLSpaceText>();
  numeral->Position.X = float(x / 100.0);
  numeral->Position.Y = float(y / 100.0);
  numeral->Extrusion = 0.05f;
  numeral->TextHeight = 0.4f;
  numeral->Font.Name = kDisplayFontFamily;
  numeral->Font.Style = fsBold;
  numeral->Adjust.Horz = haCenter;
  numeral->Adjust.Vert = vaCenter;
  numeral->SetRollAngle(angle);
  numeral->Text = text;
  numeral->Material.MaterialLibrary = &GLMaterialLibrary1;
  numeral->Material.LibMaterialName = GLMaterialLibrary1.Material(0)->Name;
  numeral->TagFloat = angle;
  numeral->OnProgress = [this](TGLBaseSceneObject* sender, double dt, double t) { NumeralProgress(sender, dt, t); };
}

void TForm1::FormDestroy(TObject*) {
  RemoveFontFile(FontFilePath());  // fails quietly where the font was never added
  BroadcastFontChange();
}

// ---- Frame animation ------------------------------------------------------------------------

void TForm1::Idle(TObject*, bool& done) {
  GLCadencer1.Progress();
  // Outside run mode the view is hidden: the cadencer still steps, but the loop may rest.
  done = !GLSceneViewer1->Visible();
  if (!done) GLSceneViewer1->Invalidate();
}

// The scene time newTime is in seconds and used directly as radians.
void TForm1::GLCadencer1Progress(TObject*, double, double newTime) {
  SKY->SetSunElevation(ReducedDegrees(50 * std::cos(newTime / 10)));
  Clock->SetTurnAngle(ReducedDegrees(90 * std::cos(newTime / 5)));  // before the pitch: the turns don't commute
  Clock->SetPitchAngle(ReducedDegrees(45 * std::cos(newTime / 3)));
  Text1->SetPitchAngle(ReducedDegrees(45 * std::cos(newTime / 5)));
  ss->SetRollAngle(ReducedDegrees(6 * newTime));
  mm->SetRollAngle(ReducedDegrees(-newTime / 10));
  hh->SetRollAngle(ReducedDegrees(-newTime / 120));
}

// Every numeral wobbles by its own amplitude, its TagFloat; its X and Y drift with the step rate.
void TForm1::NumeralProgress(TGLBaseSceneObject* sender, double, double newTime) {
  const double g = sender->TagFloat;
  const double c = std::cos(newTime);
  sender->SetTurnAngle(float(g * c));
  sender->SetPitchAngle(float(g * c / 2));
  sender->Position.Z = float(g * c / 100);
  sender->Position.Y = float(sender->Position.Y + c / 5000);
  sender->Position.X = float(sender->Position.X + c / 500000 * g);
}

// ---- Viewer interaction ---------------------------------------------------------------------

void TForm1::GLSceneViewer1MouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  lastMouseX_ = x;
  lastMouseY_ = y;
}

// One degree per pixel of drag with the left button.
void TForm1::GLSceneViewer1MouseMove(TObject*, TShiftState shift, int x, int y) {
  if (shift & ssLeft) Camera->OrbitTarget(float(lastMouseY_ - y), float(lastMouseX_ - x));
  lastMouseX_ = x;
  lastMouseY_ = y;
}

// 1.1 per notch of 120, away from the user moves the camera out.
void TForm1::FormMouseWheel(TObject*, TShiftState, int wheelDelta, int, int, bool&) {
  const double factor = wheelDelta % 120 == 0 ? std::pow(1.1, wheelDelta / 120)
                                              : std::exp(wheelDelta / 120.0 * std::log(1.1));
  Camera->ScaleTargetDistance(float(factor));
}

// The focal length follows the window's outer width, holding the horizontal field of view; over
// several monitors each monitor's picture follows its own width alike.
void TForm1::FormResize(TObject*) {
  const auto focalLengthFor = [](int width) { return float(double(width * 50) / 400); };
  Camera->SetFocalLength(focalLengthFor(Width));
  MonitorViews.clear();
  for (const TMonitorView& v : ViewsOverMonitors(*this)) {
    const int pictureWidth = v.Picture.Right - v.Picture.Left;
    MonitorViews.push_back({v.Area.Left, v.Area.Top, v.Area.Right - v.Area.Left, v.Area.Bottom - v.Area.Top,
                            focalLengthFor(pictureWidth), v.Picture.Left, v.Picture.Top, pictureWidth,
                            v.Picture.Bottom - v.Picture.Top});
  }
}

// ---- Settings request -----------------------------------------------------------------------

void TForm1::ScreenSaver1PropertiesRequested(TObject*) {
  Application->CreateForm(FormConfig);
  FormConfig->ShowModal();
}
