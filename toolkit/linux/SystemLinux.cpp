// The real operating-system services on Linux: X11 for the pointer and foreign windows, advisory
// file locks for named mutexes, xdg-open for addresses.
#include <FL/Fl.H>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "Backend.h"
#include "Diagnostics.h"
#include "DpiScaling.h"
#include "Monitors.h"
#include "MutexFiles.h"
#include "PointerDisplayCount.h"
#include "System.h"
#include "X11Window.h"

namespace {

std::vector<std::string> commandLineArguments;

// A connection of our own, so that these services work with or without a window backend. Opened
// when first needed; a later call tries again while no display can be had.
Display* SystemDisplay() {
  static Display* display = nullptr;
  if (!display) display = XOpenDisplay(nullptr);
  return display;
}

// The density desktops set for a scaled screen, one for all the X server's monitors: the resource
// Xft.dpi as it was when the connection opened; 96 without one.
int XftDpi(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (!resources) return kDesignDpi;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  char* type = nullptr;
  XrmValue value{};
  std::string text;
  if (database && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) text = value.addr;
  if (database) XrmDestroyDatabase(database);
  if (text.empty()) return kDesignDpi;
  const int dpi = ParseDotsPerInch(text);
  static bool told = false;
  if (dpi == 0 && !told) {
    told = true;
    ReportDiagnostic("the X resource Xft.dpi \"" + text + "\" is no screen density; windows keep their 96-dpi size");
  }
  return dpi ? dpi : kDesignDpi;
}

// A window's property of 32-bit cardinals (as Xlib hands them: longs); empty when it has none.
std::vector<long> CardinalProperty(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && data)
    values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  if (data) XFree(data);
  return values;
}

// Runs "xdg-open address" detached: the grandchild is adopted by init, so nothing is left to reap
// and no SIGCHLD handler of the program is disturbed.
void SpawnOpener(const std::string& address) {
  // Everything the children need is made before fork: after it only async-signal-safe calls.
  std::string program = "xdg-open";
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  const pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    if (fork() == 0) {
      setsid();
      const int devNull = open("/dev/null", O_RDWR);
      if (devNull >= 0) {
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
      }
      syscall(SYS_close_range, 3u, ~0u, 0u);  // the X connection and lock files stay ours
      execvp(argv[0], argv);
      _exit(127);
    }
    _exit(0);
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

class TLinuxSystem : public TSystem {
 public:
  std::vector<std::string> Arguments() override { return commandLineArguments; }

  std::string ProgramFilePath() override {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, size_t(length)) : std::string();
  }

  TTimeOfDay LocalTime() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, int(now.tv_nsec / 1000000)};
  }

  int ShowCursor(bool show) override { return ChangePointerDisplayCount(show ? 1 : -1); }

  bool GetCursorPos(TPoint& position) override {
    Display* display = SystemDisplay();
    if (!display) return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask))
      return false;
    position = {rootX, rootY};
    return true;
  }

  bool GetWindowRect(HWND window, TRect& rect) override {
    if (window == 0) return false;
    return QueryWindowRect(SystemDisplay(), Window(window), rect);
  }

  // FLTK's list of the X server's monitors (Xinerama), read afresh: monitors come and go.
  std::vector<TRect> MonitorRects() override {
    if (!SystemDisplay()) return {};
    Fl::call_screen_init();
    std::vector<TRect> monitors;
    for (int i = 0; i < Fl::screen_count(); ++i) {
      int x = 0, y = 0, w = 0, h = 0;
      Fl::screen_xywh(x, y, w, h, i);
      monitors.push_back({x, y, x + w, y + h});
    }
    return monitors;
  }

  // The window manager's work area (_NET_WORKAREA of the current desktop, else of the first: one
  // rectangle over all monitors, less the panels), within the monitor; the whole monitor where
  // no manager tells.
  TRect MonitorWorkArea(TPoint point) override {
    const TRect monitor = MonitorNearest(MonitorRects(), point);
    Display* display = SystemDisplay();
    if (!display) return monitor;
    const Window root = DefaultRootWindow(display);
    const std::vector<long> desktop = CardinalProperty(display, root, "_NET_CURRENT_DESKTOP");
    const std::vector<long> areas = CardinalProperty(display, root, "_NET_WORKAREA");
    if (areas.size() < 4) return monitor;
    const bool listed = !desktop.empty() && desktop[0] >= 0 && size_t(desktop[0]) < areas.size() / 4;
    const long* a = &areas[listed ? 4 * size_t(desktop[0]) : 0];
    const TRect within{std::max(int(a[0]), monitor.Left), std::max(int(a[1]), monitor.Top),
                       std::min(int(a[0] + a[2]), monitor.Right), std::min(int(a[1] + a[3]), monitor.Bottom)};
    return within.Right > within.Left && within.Bottom > within.Top ? within : monitor;
  }

  int MonitorDpi(TPoint) override {
    Display* display = SystemDisplay();
    return display ? XftDpi(display) : kDesignDpi;
  }

  // An advisory lock on a file named after the mutex and the display, in a folder of the user's
  // own: one saver per user and display, as Windows keeps one per session. The kernel drops the
  // lock when the process dies, so a crashed saver never blocks the next one.
  THandle CreateNamedMutex(const std::string& name, bool& alreadyExists, std::string& failure) override {
    alreadyExists = false;
    failure.clear();
    const char* display = std::getenv("DISPLAY");
    const std::string fileName = MutexFileName(name, NormalisedDisplay(display ? display : ""));
    for (const std::string& folder : MutexFolders()) {
      std::optional<std::string> problem = PrivateFolderProblem(folder);
      const std::string path = folder + "/" + fileName;
      // Never through a link: the folder is ours, so a link in it was not made by us.
      const int fd = problem ? -1 : open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0 && !problem) problem = path + ": " + std::strerror(errno);
      if (fd < 0) {
        failure += (failure.empty() ? "" : "; nor ") + *problem;
        continue;
      }
      if (flock(fd, LOCK_EX | LOCK_NB) != 0) alreadyExists = true;
      handles_.insert(fd);
      failure.clear();
      return THandle(fd) + 1;  // 0 stays "none"
    }
    return 0;
  }

  void CloseHandle(THandle handle) override {
    if (handle == 0) return;
    const int fd = int(handle - 1);
    if (!handles_.erase(fd)) return;  // not one of ours: leave other descriptors alone
    flock(fd, LOCK_UN);
    close(fd);
  }

  std::string SystemFolderPath() override { return "/usr/lib/"; }

  // There are no screensaver password libraries on Linux: every lookup finds nothing.
  TLibraryHandle OpenLibrary(const std::string&) override { return 0; }
  void* LibraryEntry(TLibraryHandle, const std::string&) override { return nullptr; }
  void CloseLibrary(TLibraryHandle) override {}

  void ShellOpen(const std::string& address) override { SpawnOpener(address); }

 private:
  std::set<int> handles_;  // open mutex files
};

}  // namespace

TSystem& RealSystem() {
  static TLinuxSystem real;
  return real;
}

void SetCommandLine(int argc, char** argv) { commandLineArguments = ProgramArguments(argc, argv); }

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}
