// The window-system backend on FLTK and X11, and its installation.
#include "Backend.h"
#include "Diagnostics.h"
#include "DrawErrors.h"
#include "Failure.h"
#include "FltkForeignParent.h"
#include "FltkFormPeer.h"
#include "FltkGLView.h"
#include "FltkLook.h"
#include "FltkMonitorWatch.h"
#include "FltkWindowManager.h"
#include "Platform.h"
#include "PointerDisplayCount.h"

// X11 last: its macros (None, ...) clash with our names.
#include <FL/Fl.H>
#include <FL/x.H>

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

double Seconds(int milliseconds) { return milliseconds / 1000.0; }

void TimerFired(void* data) {
  auto* timer = static_cast<TTimer*>(data);
  // Rearmed first: the handler may stop or even delete the timer.
  if (timer->Interval > 0) Fl::repeat_timeout(Seconds(timer->Interval), TimerFired, data);
  if (timer->OnTimer) Application->Guard([timer] { timer->OnTimer(timer); });
}

// Key and wheel events go to the form before any widget sees them (FLTK would give keys to the
// focused widget first, and turn an unused Escape into closing the window).
int DispatchEvent(int event, Fl_Window* window) {
  static int keyDepth = 0;  // FLTK re-sends unused keys as shortcuts: those are already ours
  if (window && (event == FL_KEYBOARD || event == FL_SHORTCUT || event == FL_MOUSEWHEEL) && keyDepth == 0) {
    TFltkFormPeer* peer = TFltkFormPeer::OfWindow(window);
    if (peer && (!Fl::modal() || Fl::modal() == &peer->FormWindow())) {
      if (event == FL_MOUSEWHEEL) {
        if (peer->HandleWheel()) return 1;
      } else {
        struct TDepth {
          TDepth() { ++keyDepth; }
          ~TDepth() { --keyDepth; }
        } depth;
        return peer->HandleKey(event, window);
      }
    }
  }
  return Fl::handle_(event, window);
}

// The X server went away (it ended, or the connection broke). Nothing can be shown any more, and
// tearing down windows and GL contexts would only ask a server that is gone (GL drivers crash
// on it): the program ends here, at once, with one line.
int ServerGone(Display*) {
  ReportDiagnosticAtOnce("lost the connection to the X server");
  _exit(1);
}

// The GL driver talks to the server on the same connection but takes a missing answer for a
// good one, and crashes on it where Xlib would have called ServerGone. A crash with the server
// gone (the far end of the connection closed) ends as ServerGone does; any other stays a crash.
int serverConnection = -1;

bool ServerConnectionClosed() {
  pollfd connection{serverConnection, POLLRDHUP, 0};
  return serverConnection >= 0 && poll(&connection, 1, 0) == 1 &&
         (connection.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

void CrashedWhenServerGone(int) {
  if (ServerConnectionClosed()) ServerGone(nullptr);
  // Otherwise the handler is gone (SA_RESETHAND) and the fault, repeated, ends the program.
}

// FLTK's complaints ("Insufficient GL support" when the server went away while GL was being set
// up) read as FLTK would print them, unless the server is gone: then the one line of ServerGone
// says it.
void FltkError(const char* format, ...) {
  if (ServerConnectionClosed()) ServerGone(nullptr);
  va_list arguments, measuring;
  va_start(arguments, format);
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::string line(std::size_t(std::max(length, 0)) + 1, '\0');
  std::vsnprintf(line.data(), line.size(), format, arguments);
  va_end(arguments);
  line.resize(std::size_t(std::max(length, 0)));
  ReportRawLine(line);
}

void EndQuietlyWhenServerGone(Display* display) {
  XSetIOErrorHandler(ServerGone);  // after FLTK's, which would exit through the teardown
  serverConnection = ConnectionNumber(display);
  struct sigaction action{};
  action.sa_handler = CrashedWhenServerGone;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, nullptr);
  Fl::error = FltkError;
}

class TFltkBackend : public TBackend {
 public:
  TFormPeer* CreateFormPeer(TForm& form) override { return new TFltkFormPeer(form); }

  void ProcessEvents(double maxWaitSeconds) override {
    if (maxWaitSeconds > 0) Fl::wait(maxWaitSeconds);
    else Fl::check();
    ProcessForeignParents();
    ShowDrawError();
  }

  void ShowMessageBox(const std::string& text, const std::string& caption, TMessageIcon icon) override {
    RunMessageBox(text, caption, icon);
  }

  // The manager's frame is known only once it has framed the window (FrameExtentsChanged then
  // keeps the form within its work area); until then the form's own numbers stand for it.
  TSize FrameSize(const TForm& form, int dpi) override {
    return WindowManagerRunning() ? TBackend::FrameSize(form, dpi) : TSize{};
  }

  void StartTimer(TTimer& timer) override {
    if (timer.Interval > 0) Fl::add_timeout(Seconds(timer.Interval), TimerFired, &timer);
  }

  void StopTimer(TTimer& timer) override { Fl::remove_timeout(TimerFired, &timer); }
};

}  // namespace

bool InstallPlatformBackend(std::string* error) {
  static TFltkBackend* installed = nullptr;
  if (installed) return true;
  // Opened here rather than by FLTK, which would end the program when there is no display.
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    const char* name = std::getenv("DISPLAY");
    return Fail(error, name && *name ? "can't open the X display \"" + std::string(name) + "\""
                                     : std::string("no X display: DISPLAY is not set"));
  }
  // The server may go while FLTK sets up: Xlib's own handler would say so in two lines.
  XSetIOErrorHandler(ServerGone);
  fl_open_display(display);
  EndQuietlyWhenServerGone(display);
  InstallForeignParentHandling();
  InstallFrameExtentsWatch();
  InstallMonitorWatch();
  ApplyLookDefaults();
  Fl::event_dispatch(DispatchEvent);
  SetPointerDisplayListener(UpdatePointerOfAllForms);
  static TFltkBackend backend;
  installed = &backend;
  SetBackend(installed);
  return true;
}

std::string CheckForeignWindow(HWND window) {
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(window));
  switch (ListenToForeignWindow(Window(window))) {
    case TForeignWindowState::Missing: return std::string("window ") + id + " does not exist";
    case TForeignWindowState::InputOnlyWindow: return std::string("window ") + id + " is InputOnly: nothing can be drawn in it";
    case TForeignWindowState::Usable: break;
  }
  return {};
}

HWND DesktopWindow() { return fl_display ? HWND(RootWindow(fl_display, fl_screen)) : 0; }
