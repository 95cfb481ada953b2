/*
 * Runs the real clock form in run mode against a substitute system and draws it into an offscreen
 * context. The constructor makes the context, installs the substitute, then creates the form,
 * whose start-up reads the arguments and time through it. StepAt, Render and Read then follow in
 * that order for a picture. The system and Form1 are global, so one clock must be gone before the
 * next is made.
 */
#include "ClockSnapshot.h"

#include <cmath>
#include <exception>
#include <utility>

#include "Backend.h"
#include "Forms.h"
#include "OffscreenGL.h"
#include "Unit1.h"

// The real system, but run mode as "/s" at a fixed time of day, a counter that the caller
// steps, and no pointer or single-instance lock to disturb a saver that may be running.
class TSnapshotSystem : public TSystem {
 public:
  TSnapshotSystem(TSystem& real, TTimeOfDay time, std::vector<TRect> monitors)
      : real_(real), time_(time), monitors_(std::move(monitors)) {}
  double counter = 0;

  std::vector<std::string> Arguments() override { return {"/s"}; }
  std::string ProgramFilePath() override { return real_.ProgramFilePath(); }
  TTimeOfDay LocalTime() override { return time_; }
  double PerformanceCounter() override { return counter; }
  int ShowCursor(bool show) override { return cursorCount_ += show ? 1 : -1; }
  // The position never changes, so the saver's pointer poll finds no movement and doesn't start
  // the close query.
  bool GetCursorPos(TPoint& p) override { return p = {}, true; }
  bool GetWindowRect(HWND, TRect&) override { return false; }
  std::vector<TRect> MonitorRects() override { return monitors_; }
  // A nonzero handle with alreadyExists false takes EnterRunMode down its normal path: true would
  // request a quit, 0 would report a missing lock.
  THandle CreateNamedMutex(const std::string&, bool& alreadyExists, std::string&) override {
    alreadyExists = false;
    return 1;
  }
  void CloseHandle(THandle) override {}
  std::string SystemFolderPath() override { return real_.SystemFolderPath(); }
  TLibraryHandle OpenLibrary(const std::string&) override { return 0; }
  void* LibraryEntry(TLibraryHandle, const std::string&) override { return nullptr; }
  void CloseLibrary(TLibraryHandle) override {}
  void ShellOpen(const std::string&) override {}

 private:
  TSystem& real_;
  TTimeOfDay time_;
  std::vector<TRect> monitors_;
  int cursorCount_ = 0;
};

TOffscreenClock::TOffscreenClock(int width, int height, TTimeOfDay time, std::vector<TRect> monitors, int samples)
    : width_(width), height_(height) {
  if (width <= 0 || height <= 0) {
    error_ = "the picture's size must be positive";
    return;
  }
  gl_ = TOffscreenGL::Create(width, height, samples, &error_);
  if (!gl_) return;
  gl_->MakeCurrent();

  previousSystem_ = &System();
  system_ = std::make_unique<TSnapshotSystem>(*previousSystem_, time, std::move(monitors));
  SetSystem(system_.get());
  SetBackend(nullptr);  // no windows: the form only holds the scene
  application_ = std::make_unique<TApplication>();
  application_->Initialize();
  try {
    application_->CreateForm(Form1);
  } catch (const std::exception& error) {  // a built-in description that does not read
    error_ = error.what();
    // The form goes while the substitute system is still installed, since its teardown may call
    // System().
    application_.reset();
    Form1 = nullptr;
    SetSystem(previousSystem_);
    return;
  }
  Form1->Left = Form1->Top = 0;  // the picture's corner, where a full-screen window's would be
  Form1->Width = Form1->ClientWidth = width;
  Form1->Height = Form1->ClientHeight = height;
  // No window sends a resize here, so the handler is called by hand: it sets the focal length, 160
  // for a width of 1280, and the monitor views.
  if (Form1->OnResize) Form1->OnResize(Form1);
}

TOffscreenClock::~TOffscreenClock() {
  if (!application_) return;
  // Releasing the scene's GL objects needs this context current and the form still alive, so both
  // come before the reset.
  gl_->MakeCurrent();
  if (Form1->GLSceneViewer1->OnContextClosing) Form1->GLSceneViewer1->OnContextClosing();
  application_.reset();  // FormDestroy runs here
  Form1 = nullptr;
  SetSystem(previousSystem_);
}

TForm1& TOffscreenClock::Form() { return *Form1; }

void TOffscreenClock::StepAt(double sceneTime) {
  system_->counter = sceneTime;
  application_->Guard([] { Form1->GLCadencer1.Progress(); });
}

void TOffscreenClock::Render() {
  gl_->MakeCurrent();
  Form1->GLSceneViewer1->OnRender(width_, height_);
}

TSnapshot TOffscreenClock::Read() { return {width_, height_, gl_->ReadPixels()}; }

int TOffscreenClock::Samples() const { return gl_->Samples(); }

std::string RenderClockSnapshot(const TSnapshotOptions& options, TSnapshot* out) {
  // Written as a negation so that NaN is refused too.
  if (!(options.SceneTime >= 0) || !std::isfinite(options.SceneTime)) return "the scene time must be 0 or more";
  if (!(options.StepRate > 0)) return "the step rate must be positive";
  TOffscreenClock clock(options.Width, options.Height, options.Time, {}, options.Samples);
  if (!clock.Error().empty()) return clock.Error();
  // Rounds to whole steps, both ends included: 2 seconds at 60 gives 121 calls, from 0 to 2. Scene
  // time 0 still gets one step, which poses the hands and numerals.
  const long steps = std::lround(options.SceneTime * options.StepRate);
  for (long k = 0; k <= steps; ++k) clock.StepAt(double(k) / options.StepRate);
  if (options.BeforeRender) options.BeforeRender(clock.Form());
  clock.Render();
  *out = clock.Read();
  return {};
}
