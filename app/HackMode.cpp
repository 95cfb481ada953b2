#include "HackMode.h"

#include <csignal>
#include <cstdlib>
#include <exception>

#include "Backend.h"
#include "Diagnostics.h"
#include "Fonts.h"
#include "FpsOverlay.h"
#include "FramePacer.h"
#include "FrameRateCounter.h"
#include "HackOptions.h"
#include "Platform.h"
#include "StopRequest.h"
#include "System.h"
#include "Unit1.h"

namespace {

// The daemon stops its savers with SIGTERM (and a user at a terminal with SIGINT). The handler
// only sets the flag; the loop looks at it at least every kLongestWait seconds, and a signal also
// cuts the wait in progress short. Waits elsewhere (the settings store's lock) look at it too.
void RequestStop(int) { RequestProgramStop(); }
constexpr double kLongestWait = 0.05;

// Inside the daemon's window no one could see or close a message box: what a box would say goes
// to standard error, as XScreenSaver's savers report.
class TMessagesToStandardError : public TBackend {
 public:
  explicit TMessagesToStandardError(TBackend& windows) : windows_(windows) { SetBackend(this); }
  ~TMessagesToStandardError() override { SetBackend(&windows_); }
  TFormPeer* CreateFormPeer(TForm& form) override { return windows_.CreateFormPeer(form); }
  void ProcessEvents(double maxWaitSeconds) override { windows_.ProcessEvents(maxWaitSeconds); }
  void ShowMessageBox(const std::string& text, const std::string&, TMessageIcon) override {
    ReportDiagnostic(text);
  }
  void StartTimer(TTimer& timer) override { windows_.StartTimer(timer); }
  void StopTimer(TTimer& timer) override { windows_.StopTimer(timer); }

 private:
  TBackend& windows_;
};

int Fail(const std::string& message) {
  ReportFatalError(message);
  return 1;
}

}  // namespace

int RunHackMode(const std::vector<std::string>& args) {
  THackOptions options;
  if (std::string error = ParseHackOptions(args, options); !error.empty()) return Fail(error + "\n" + kHackUsage);
  std::uint32_t window = 0;
  if (std::string error = ChooseHackWindow(options, std::getenv("XSCREENSAVER_WINDOW"), window); !error.empty())
    return Fail(error);

  std::string error;
  if (!InstallPlatformBackend(&error)) return Fail(error);
  const HWND parent = window ? HWND(window) : DesktopWindow();
  // From here on the window's going away is noticed at whatever moment it happens.
  if (std::string refusal = CheckForeignWindow(parent); !refusal.empty()) return Fail(refusal);
  TRect area;
  if (!System().GetWindowRect(parent, area)) return Fail(CheckForeignWindow(parent));
  TMessagesToStandardError messages(Backend());
  InstallFontMatcher();
  std::signal(SIGTERM, RequestStop);
  std::signal(SIGINT, RequestStop);

  TFrameRateCounter rate;
  TFramePacer pacer(options.DelayMicroseconds);
  TApplication application;  // after what its handlers use: the forms go first
  Application->Initialize();
  // The daemon is the screensaver host here. The clock window is made without its after-load
  // step, so its own host component enters no mode (no lock, no keyboard hook, no full screen,
  // no password) and FormCreate's test of the command line does not run: the clock's start-up is
  // called directly.
  try {
    Form1 = new TForm1(Application);  // owned by the application
  } catch (const std::exception& failure) {  // a built-in description that does not read
    return Fail(failure.what());
  }
  Application->MainForm = Form1;
  Form1->BorderStyle = bsNone;
  Form1->Align = alClient;  // fills the daemon's window and follows its size
  Form1->ParentWindow = parent;
  Form1->SetBounds(0, 0, area.Right - area.Left, area.Bottom - area.Top);
  Form1->GLSceneViewer1->Samples = options.Samples;
  Application->Guard([&] { Form1->StartClock(options.Text); });

  auto drawScene = Form1->GLSceneViewer1->OnRender;
  Form1->GLSceneViewer1->OnRender = [&pacer, &rate, drawScene, showFps = options.ShowFps](int width, int height) {
    drawScene(width, height);
    const double now = System().PerformanceCounter();
    pacer.FrameDrawn(now);
    if (!showFps) return;
    rate.FrameDrawn(now);
    DrawFpsOverlay(FpsText(rate.FramesPerSecond()), width, height);
  };
  // A frame (a cadencer step and a new picture) only once the delay after the last one is over.
  auto stepAndDraw = Application->OnIdle;
  Application->OnIdle = [&pacer, stepAndDraw](TObject* sender, bool& done) {
    const double now = System().PerformanceCounter();
    if (!pacer.FrameDue(now)) return;
    pacer.FrameStarted(now);
    if (stepAndDraw) stepAndDraw(sender, done);
  };

  Form1->Show();
  while (!Application->Terminated() && !ProgramStopRequested())
    Application->ProcessMessages(pacer.WaitSeconds(System().PerformanceCounter(), kLongestWait));
  // Hidden while the whole clock still exists: the scene's GL objects go with the view's context.
  Form1->Hide();
  return 0;
}
