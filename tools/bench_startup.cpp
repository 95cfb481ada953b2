// Start-up and running costs of the clock beside XScreenSaver's own GL saver gltext, side by
// side on one private Xvfb (1920 x 1080 unless --size says otherwise); for the running costs also
// Mesa's glxgears over the whole screen, where it is installed (mesa-utils), as a measure of what
// the GL itself can draw here.
//
// First frame: from just before the program is started to the first screen image that shows a
// drawn picture. The screen is looked at whenever the X server reports damage on the root window
// (which sees drawing into every window on it); a picture counts as drawn when every 4th pixel of
// every 4th row shows at least 16 distinct colours, which no cleared window does. The same test
// for every program. Beside it, the CPU time the process had used by then (median), which a busy
// machine does not stretch.
// Running: after the first frame, for --seconds, the damage reports counted as frames (every
// buffer swap reaches Xvfb as one image) and the process's CPU time over the wall-clock time; the
// clock with its default 4 samples a pixel and with none, to show what smooth edges cost.
//
//   bench_startup [--size WxH] [--runs N] [--seconds S] [--clock PATH] [--gltext PATH]
//                 [--glxgears PATH] [--cold] [--font FILE.ttf] [--keep-frames FOLDER]
//
// --cold turns Mesa's shader cache off for every program, so that each run compiles its shaders;
// --keep-frames writes the screen as each program's first frame was seen (PPM), to look at.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct TOptions {
  int width = 1920, height = 1080, runs = 5;
  double seconds = 5;
  std::string clock, gltext = "/usr/libexec/xscreensaver/gltext", glxgears = "/usr/bin/glxgears";
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  bool cold = false;
  std::string framesFolder;  // where to keep each program's first frame; empty: nowhere
};

struct TProgram {
  std::string label, file;  // file: a name for its pictures
  std::vector<std::string> argv;
};

// A private Xvfb on a free display, with a black root window.
class TXvfb {
 public:
  bool Start(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]), screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-br",
             "-noreset", static_cast<char*>(nullptr));  // no reset when one run's last client leaves
      _exit(127);
    }
    close(fds[1]);
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number_ += c;
    close(fds[0]);
    return !number_.empty();
  }
  ~TXvfb() {
    if (pid_ > 0) kill(pid_, SIGTERM), waitpid(pid_, nullptr, 0);
  }
  std::string Name() const { return ":" + number_; }

 private:
  pid_t pid_ = -1;
  std::string number_;
};

// The screen as the programs draw it: damage reports and images of the whole root window.
class TScreenWatch {
 public:
  bool Open(const std::string& name) {
    display_ = XOpenDisplay(name.c_str());
    if (!display_) return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display_, &eventBase, &errorBase) || !XShmQueryExtension(display_)) return false;
    damageEvent_ = eventBase + XDamageNotify;
    root_ = DefaultRootWindow(display_);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, root_, &attributes);
    width_ = attributes.width, height_ = attributes.height;
    image_ = XShmCreateImage(display_, attributes.visual, unsigned(attributes.depth), ZPixmap, nullptr, &shm_,
                             unsigned(width_), unsigned(height_));
    shm_.shmid = shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * size_t(height_), IPC_CREAT | 0600);
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display_, &shm_);
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    damage_ = XDamageCreate(display_, root_, XDamageReportNonEmpty);
    XDamageQueryVersion(display_, &major, &minor);
    XSync(display_, False);
    return true;
  }

  // Waits up to timeout seconds for damage; true when some came. Re-arms the report.
  bool WaitForDamage(double timeout) {
    const double end = Now() + timeout;
    for (;;) {
      bool damaged = false;
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == damageEvent_) damaged = true;
      }
      if (damaged) {
        XDamageSubtract(display_, damage_, None, None);
        XFlush(display_);
        return true;
      }
      const double left = end - Now();
      if (left <= 0) return false;
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, std::max(1, int(left * 1000)));
    }
  }

  // Whether the screen shows a drawn picture now.
  bool ShowsAPicture() {
    XShmGetImage(display_, root_, image_, 0, 0, AllPlanes);
    std::unordered_set<unsigned long> colours;
    for (int y = 0; y < height_; y += 4)
      for (int x = 0; x < width_; x += 4) {
        colours.insert(XGetPixel(image_, x, y));
        if (colours.size() >= 16) return true;
      }
    return false;
  }

  // Writes the screen image last looked at as a PPM file.
  void SaveImage(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width_ << " " << height_ << "\n255\n";
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const unsigned long p = XGetPixel(image_, x, y);
        const char rgb[3] = {char((p >> 16) & 255), char((p >> 8) & 255), char(p & 255)};
        out.write(rgb, 3);
      }
  }

  // Lets the screen settle: damage stops coming and the picture is gone. A saver that drew on the
  // root window itself leaves its last picture there: cleared to the black background.
  void WaitUntilBlank() {
    XClearArea(display_, root_, 0, 0, 0, 0, False);
    XSync(display_, False);
    for (int i = 0; i < 100; ++i) {
      while (WaitForDamage(0.05)) {
      }
      if (!ShowsAPicture()) return;
    }
  }

 private:
  Display* display_ = nullptr;
  Window root_ = 0;
  int width_ = 0, height_ = 0, damageEvent_ = 0;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  Damage damage_ = 0;
};

pid_t Spawn(const TProgram& program, const std::string& display, const std::string& home, bool cold) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setenv("DISPLAY", display.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
  unsetenv("XSCREENSAVER_WINDOW");
  // As the daemon runs its savers: its folder of savers and helpers (gltext's xscreensaver-text)
  // first on the PATH.
  const char* path = std::getenv("PATH");
  setenv("PATH", ("/usr/libexec/xscreensaver:" + std::string(path ? path : "/usr/bin:/bin")).c_str(), 1);
  if (cold) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1), dup2(null, 2);
  std::vector<char*> argv;
  for (const std::string& a : program.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// User plus system CPU seconds of a process so far.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

struct TRun {
  double firstFrame = -1;  // seconds; -1: none seen
  double cpuToFirstFrame = 0;  // the process's CPU seconds by then: its own work, whatever the load
  double framesPerSecond = 0, cpuShare = 0;
};

TRun RunOnce(const TProgram& program, TScreenWatch& screen, const TOptions& options, const std::string& display,
             const std::string& home, bool measureRunning) {
  TRun run;
  screen.WaitUntilBlank();
  const double start = Now();
  const pid_t pid = Spawn(program, display, home, options.cold);
  while (Now() - start < 30) {
    if (!screen.WaitForDamage(0.02)) continue;
    if (screen.ShowsAPicture()) {
      run.firstFrame = Now() - start;
      run.cpuToFirstFrame = CpuSeconds(pid);
      if (!options.framesFolder.empty())
        screen.SaveImage(options.framesFolder + "/" + program.file + "-first-frame.ppm");
      break;
    }
  }
  if (run.firstFrame >= 0 && measureRunning) {
    const double from = Now(), cpuFrom = CpuSeconds(pid);
    int frames = 0;
    while (Now() - from < options.seconds)
      if (screen.WaitForDamage(0.05)) ++frames;
    const double wall = Now() - from;
    run.framesPerSecond = frames / wall;
    run.cpuShare = (CpuSeconds(pid) - cpuFrom) / wall;
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return run;
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool ParseArguments(int argc, char** argv, TOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) return false;
    } else if (a == "--runs" && hasValue) {
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--seconds" && hasValue) {
      options.seconds = std::max(0.5, std::atof(argv[++i]));
    } else if (a == "--clock" && hasValue) {
      options.clock = argv[++i];
    } else if (a == "--gltext" && hasValue) {
      options.gltext = argv[++i];
    } else if (a == "--glxgears" && hasValue) {
      options.glxgears = argv[++i];
    } else if (a == "--font" && hasValue) {
      options.font = argv[++i];
    } else if (a == "--keep-frames" && hasValue) {
      options.framesFolder = argv[++i];
    } else if (a == "--cold") {
      options.cold = true;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  options.clock = (std::filesystem::path(argv[0]).parent_path().parent_path() / "zindleclock").string();
  if (!ParseArguments(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: bench_startup [--size WxH] [--runs N] [--seconds S] [--clock PATH] [--gltext PATH]"
                 " [--glxgears PATH] [--cold] [--font FILE.ttf] [--keep-frames FOLDER]\n");
    return 2;
  }
  for (const std::string& program : {options.clock, options.gltext})
    if (access(program.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "bench_startup: can't run %s\n", program.c_str());
      return 1;
    }
  if (access(options.font.c_str(), R_OK) != 0) {
    std::fprintf(stderr, "bench_startup: no font file %s (--font)\n", options.font.c_str());
    return 1;
  }
  TXvfb xvfb;
  TScreenWatch screen;
  if (!xvfb.Start(options.width, options.height) || !screen.Open(xvfb.Name())) {
    std::fprintf(stderr, "bench_startup: no Xvfb with the DAMAGE and MIT-SHM extensions\n");
    return 1;
  }
  char homeTemplate[] = "/tmp/zc-bench-startup-XXXXXX";
  const std::string home = mkdtemp(homeTemplate);
  std::filesystem::create_directories(home + "/run");
  std::filesystem::permissions(home + "/run", std::filesystem::perms::owner_all);

  // The clock runs from a folder of its own with a font file beside it, as installed with one:
  // without it run mode would stop at the "Font not install!!!" box.
  const std::string clock = home + "/zindleclock";
  std::filesystem::copy_file(options.clock, clock);
  std::filesystem::copy_file(options.font, home + "/JOKERMAN.TTF");
  const std::vector<TProgram> programs = {
      {"zindleclock /s", "run-mode", {clock, "/s"}},
      {"zindleclock -root", "hack-mode", {clock, "-root"}},
      {"gltext -root", "gltext", {options.gltext, "-root"}},
  };
  // One warm-up run each (disk caches, the shader cache unless --cold), then the programs take
  // turns, so that a busy moment of the machine falls on all of them alike.
  std::vector<std::vector<double>> firstFrames(programs.size()), cpuToFirstFrames(programs.size());
  for (const TProgram& program : programs) RunOnce(program, screen, options, xvfb.Name(), home, false);
  for (int r = 0; r < options.runs; ++r)
    for (size_t p = 0; p < programs.size(); ++p) {
      const TRun run = RunOnce(programs[p], screen, options, xvfb.Name(), home, false);
      if (run.firstFrame < 0) continue;
      firstFrames[p].push_back(run.firstFrame);
      cpuToFirstFrames[p].push_back(run.cpuToFirstFrame);
    }
  std::printf("first frame on a %dx%d Xvfb%s, seconds from start (median, min..max of %d runs):\n", options.width,
              options.height, options.cold ? ", shader cache off" : "", options.runs);
  for (size_t p = 0; p < programs.size(); ++p) {
    const std::vector<double>& t = firstFrames[p];
    if (t.empty()) {
      std::printf("  %-20s no frame seen\n", programs[p].label.c_str());
      continue;
    }
    std::printf("  %-20s %.3f  (%.3f..%.3f)  CPU by then %.3f s\n", programs[p].label.c_str(), Median(t),
                *std::min_element(t.begin(), t.end()), *std::max_element(t.begin(), t.end()),
                Median(cpuToFirstFrames[p]));
  }

  std::vector<TProgram> running = {
      programs[1],
      {"zindleclock -root -samples 0", "hack-mode-0", {clock, "-root", "-samples", "0"}},
      programs[2],
  };
  if (access(options.glxgears.c_str(), X_OK) == 0)
    running.push_back({"glxgears -fullscreen", "glxgears", {options.glxgears, "-fullscreen"}});
  else
    std::printf("(no %s: glxgears is in mesa-utils)\n", options.glxgears.c_str());
  std::printf("running %.0f s after the first frame, each with its default delay:\n", options.seconds);
  for (const TProgram& program : running) {
    const TRun run = RunOnce(program, screen, options, xvfb.Name(), home, true);
    std::printf("  %-28s %5.1f frames/s  CPU %3.0f%% of one core\n", program.label.c_str(), run.framesPerSecond,
                100 * run.cpuShare);
  }
  std::filesystem::remove_all(home);
  return 0;
}
