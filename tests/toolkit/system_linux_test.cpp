// The real operating-system services on Linux: named mutexes between processes, foreign
// windows and the pointer on a private X server, the opener for addresses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "System.h"
#include "TestEnvironment.h"
#include "XvfbServer.h"

// X11 last: its macros (None, ...) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xatom.h>

namespace {

// Lock files go to private runtime and temporary folders, never the user's nor /tmp.
class NamedMutexTest : public ::testing::Test {
 protected:
  TPrivateHome home;
  TTempDir temp;
  TScopedEnv tempDir{"TMPDIR", temp.Path().string()};
  TScopedEnv display{"DISPLAY", ":42"};
};

THandle CreateMutex(const std::string& name, bool& exists) {
  std::string failure;
  const THandle handle = System().CreateNamedMutex(name, exists, failure);
  EXPECT_EQ(failure, "");
  return handle;
}

// A child process that takes the mutex, says so through a pipe and then waits to be killed.
pid_t HoldMutexInChild(const std::string& name) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    bool exists = true;
    const THandle handle = CreateMutex(name, exists);
    const char answer = handle && !exists ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char answer = 0;
  const bool told = read(ready[0], &answer, 1) == 1 && answer == 'y';
  close(ready[0]);
  if (!told && child > 0) kill(child, SIGKILL), waitpid(child, nullptr, 0);
  return told ? child : -1;
}

TEST_F(NamedMutexTest, AnotherProcessHoldingTheNameIsSeenUntilItDies) {
  const std::string name = "GLScene::ScreenSaver";
  const pid_t holder = HoldMutexInChild(name);
  ASSERT_GT(holder, 0);

  bool exists = false;
  THandle second = CreateMutex(name, exists);
  EXPECT_NE(second, 0u);
  EXPECT_TRUE(exists);
  System().CloseHandle(second);

  // The kernel drops the lock with the process: no clean-up of the holder is needed.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  THandle third = CreateMutex(name, exists);
  EXPECT_NE(third, 0u);
  EXPECT_FALSE(exists);
  System().CloseHandle(third);
}

TEST_F(NamedMutexTest, ClosingTheHandleFreesTheNameAndOtherNamesAreIndependent) {
  bool exists = true;
  THandle first = CreateMutex("GLScene::ScreenSaver", exists);
  ASSERT_NE(first, 0u);
  EXPECT_FALSE(exists);

  // A second open in the same process finds it taken, as a second saver would.
  THandle again = CreateMutex("GLScene::ScreenSaver", exists);
  EXPECT_TRUE(exists);
  System().CloseHandle(again);

  THandle other = CreateMutex("Another/name with spaces", exists);
  EXPECT_NE(other, 0u);
  EXPECT_FALSE(exists);
  System().CloseHandle(other);

  System().CloseHandle(first);
  THandle afterClose = CreateMutex("GLScene::ScreenSaver", exists);
  EXPECT_FALSE(exists);
  System().CloseHandle(afterClose);

  // The lock file lies in the runtime folder, under a name without the unsafe characters.
  EXPECT_TRUE(std::filesystem::exists(home.Runtime() / "mutex-GLScene__ScreenSaver@:42.lock"));
}

// One saver per user and display: a saver on another display (or of another user, whose folder
// is another) leaves the name free here; another name for this display's server takes it.
TEST_F(NamedMutexTest, TheNameIsTakenPerDisplayServer) {
  const pid_t holder = HoldMutexInChild("GLScene::ScreenSaver");  // on :42
  ASSERT_GT(holder, 0);
  struct TCase {
    const char* display;
    bool taken;
  };
  for (const TCase c : {TCase{":43", false}, TCase{":4", false}, TCase{"pc7:42", false}, TCase{":42.1", true},
                        TCase{"localhost:42.0", true}, TCase{"unix:42", true}}) {
    TScopedEnv otherDisplay("DISPLAY", c.display);
    bool exists = !c.taken;
    const THandle handle = CreateMutex("GLScene::ScreenSaver", exists);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(exists, c.taken) << c.display;
    System().CloseHandle(handle);
  }
  // Without XDG_RUNTIME_DIR the lock lies in a folder of this user's own, not loose in /tmp.
  {
    TScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    bool exists = true;
    const THandle handle = CreateMutex("GLScene::ScreenSaver", exists);
    EXPECT_FALSE(exists);  // the holder's lock is in the runtime folder
    System().CloseHandle(handle);
    const std::filesystem::path own = temp.Path() / ("zindleclock-" + std::to_string(geteuid()));
    EXPECT_TRUE(std::filesystem::is_regular_file(own / "mutex-GLScene__ScreenSaver@:42.lock"));
    struct stat status {};
    ASSERT_EQ(stat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
  }
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
}

// The runtime folder is preferred; a folder of the user's own in the temporary folder stands in
// when the runtime folder is not the user's alone or the lock file can't be opened there. When
// neither works there is no handle, and the failure names each folder and why.
TEST_F(NamedMutexTest, LockFileFallsBackToTheUsersOwnTemporaryFolderAndSaysWhyNeitherWorks) {
  // Paths under a regular file fail with ENOTDIR, even for root.
  const std::filesystem::path plainFile = temp.Path() / "plain-file";
  std::ofstream(plainFile) << "not a folder";
  const std::string lockName = "mutex-GLScene__ScreenSaver@:42.lock";
  const std::string own = "zindleclock-" + std::to_string(geteuid());
  const std::string underFile = (plainFile / "runtime").string();
  const std::string underFileToo = (plainFile / "tmp").string();
  // A link where the lock file should be: not followed.
  const std::filesystem::path linked = home.Runtime() / "linked";
  mkdir(linked.c_str(), 0700);
  std::filesystem::create_symlink(temp.Path() / "elsewhere", linked / lockName);
  // A runtime folder that others may enter.
  const std::filesystem::path shared = temp.Path() / "shared";
  mkdir(shared.c_str(), 0755);
  chmod(shared.c_str(), 0755);

  struct TCase {
    const char* what;
    std::string runtimeDir, tempDir;  // empty: unset
    std::string lockedIn;             // folder of the lock file; empty: no handle
    std::string failure;
  };
  const std::string runtimeOk = home.Runtime().string(), tempOk = temp.Path().string();
  const std::string tempOwn = tempOk + "/" + own;
  const std::string notDir = std::strerror(ENOTDIR);
  const TCase cases[] = {
      {"runtime folder usable", runtimeOk, tempOk, runtimeOk, ""},
      {"no runtime folder set", "", tempOk, tempOwn, ""},
      {"runtime folder under a file", underFile, tempOk, tempOwn, ""},
      {"runtime folder open to others", shared.string(), tempOk, tempOwn, ""},
      {"lock file in the runtime folder is a link", linked.string(), tempOk, tempOwn, ""},
      {"both under a file",
       underFile,
       underFileToo,
       "",
       underFile + ": " + notDir + "; nor " + underFileToo + "/" + own + ": " + notDir},
      {"runtime unset, temporary folder under a file", "", underFileToo, "", underFileToo + "/" + own + ": " + notDir},
      {"runtime folder open to others, temporary folder under a file",
       shared.string(),
       underFileToo,
       "",
       shared.string() + " is open to other users (mode 0755); nor " + underFileToo + "/" + own + ": " + notDir},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TScopedEnv runtimeEnv("XDG_RUNTIME_DIR", c.runtimeDir);
    TScopedEnv tempEnv("TMPDIR", c.tempDir);
    for (const std::string& folder : {runtimeOk, tempOwn}) std::filesystem::remove(folder + "/" + lockName);

    bool exists = true;
    std::string failure = "(unchanged)";
    ::testing::internal::CaptureStderr();
    const THandle handle = System().CreateNamedMutex("GLScene::ScreenSaver", exists, failure);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // saying it is the caller's business
    System().CloseHandle(handle);

    EXPECT_FALSE(exists);
    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(handle != 0, !c.lockedIn.empty());
    if (!c.lockedIn.empty()) {
      EXPECT_TRUE(std::filesystem::is_regular_file(c.lockedIn + "/" + lockName));
    }
  }
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "elsewhere"));
  System().CloseHandle(0);  // closing "none" is harmless
}

TEST(SystemWindows, GetWindowRectRefusesWhatIsNoWindow) {
  TRect rect{1, 2, 3, 4};
  EXPECT_FALSE(System().GetWindowRect(0, rect));
  {
    TScopedEnv noDisplay("DISPLAY", ":none");  // no server of that name: no display to ask
    EXPECT_FALSE(System().GetWindowRect(12345, rect));
  }
  REQUIRE_XVFB();
  EXPECT_FALSE(System().GetWindowRect(0x7ffffff0, rect));  // a number no window has
  EXPECT_FALSE(System().GetWindowRect(12345, rect));
  EXPECT_EQ(rect.Left, 1);  // untouched on failure
}

TEST(SystemWindows, GetWindowRectGivesAForeignWindowsScreenRectangle) {
  REQUIRE_XVFB();
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 30, 40, 300, 200, 0, 0, 0);
  const Window child = XCreateSimpleWindow(display, parent, 10, 20, 152, 112, 0, 0, 0);
  XMapWindow(display, parent);
  XMapWindow(display, child);
  XSync(display, False);

  TRect rect;
  ASSERT_TRUE(System().GetWindowRect(HWND(child), rect));
  EXPECT_EQ(rect.Left, 40);
  EXPECT_EQ(rect.Top, 60);
  EXPECT_EQ(rect.Right - rect.Left, 152);
  EXPECT_EQ(rect.Bottom - rect.Top, 112);

  XDestroyWindow(display, child);
  XSync(display, False);
  EXPECT_FALSE(System().GetWindowRect(HWND(child), rect));  // gone: no longer a window
  XCloseDisplay(display);
}

// The window manager's work area of the current desktop, within the monitor (Xvfb's one, 800x600).
TEST(SystemMonitors, TheWorkAreaIsTheManagersWithinTheMonitorElseTheWholeMonitor) {
  REQUIRE_XVFB();
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window root = DefaultRootWindow(display);
  const Atom workArea = XInternAtom(display, "_NET_WORKAREA", False);
  const Atom currentDesktop = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
  const auto set = [&](Atom property, std::vector<long> values) {
    XChangeProperty(display, root, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(values.data()), int(values.size()));
    XSync(display, False);
  };
  const auto shown = [](const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
  };
  XDeleteProperty(display, root, workArea);
  XDeleteProperty(display, root, currentDesktop);
  XSync(display, False);
  EXPECT_EQ(shown(System().MonitorWorkArea({10, 10})), "0,0-800,600") << "no manager: the monitor";
  EXPECT_EQ(shown(System().MonitorWorkArea({5000, -300})), "0,0-800,600") << "off every monitor: the nearest";

  // Two desktops: a panel 30 high along the top of the first, one 40 wide on the left of the second.
  set(workArea, {0, 30, 800, 570, 40, 0, 760, 600});
  struct Case {
    std::vector<long> desktop;  // _NET_CURRENT_DESKTOP; empty: not set
    const char* area;
  };
  const Case cases[] = {{{1}, "40,0-800,600"}, {{0}, "0,30-800,600"}, {{7}, "0,30-800,600"}, {{-1}, "0,30-800,600"},
                        {{}, "0,30-800,600"}};
  for (const Case& c : cases) {
    if (c.desktop.empty()) XDeleteProperty(display, root, currentDesktop);
    else set(currentDesktop, c.desktop);
    EXPECT_EQ(shown(System().MonitorWorkArea({10, 10})), c.area) << (c.desktop.empty() ? -2 : c.desktop[0]);
  }
  // A manager's area over more than this monitor is cut to it; one beside it leaves the monitor.
  set(workArea, {-100, 20, 2000, 2000});
  EXPECT_EQ(shown(System().MonitorWorkArea({10, 10})), "0,20-800,600");
  set(workArea, {900, 0, 300, 300});
  EXPECT_EQ(shown(System().MonitorWorkArea({10, 10})), "0,0-800,600");
  XDeleteProperty(display, root, workArea);
  XDeleteProperty(display, root, currentDesktop);
  XCloseDisplay(display);
}

TEST(SystemPointer, GetCursorPosReadsThePointerOnTheScreen) {
  REQUIRE_XVFB();
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, 123, 321);
  XSync(display, False);
  TPoint position;
  ASSERT_TRUE(System().GetCursorPos(position));
  EXPECT_EQ(position.X, 123);
  EXPECT_EQ(position.Y, 321);
  XCloseDisplay(display);
}

TEST(SystemPointer, ShowCursorCountsDownAndBackUp) {
  EXPECT_EQ(System().ShowCursor(false), -1);
  EXPECT_EQ(System().ShowCursor(false), -2);
  EXPECT_EQ(System().ShowCursor(true), -1);
  EXPECT_EQ(System().ShowCursor(true), 0);
}

// The opener is looked up on PATH like any program; tests give it one of their own.
class ShellOpenTest : public ::testing::Test {
 protected:
  TTempDir bin;
  TScopedEnv path{"PATH", bin.Path().string()};
};

TEST_F(ShellOpenTest, TheAddressReachesTheOpenerAsOneUntouchedArgument) {
  const auto received = bin.Path() / "received";
  {
    std::ofstream script(bin.Path() / "xdg-open");
    script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << received.string() << ".tmp'\n"
           << "/bin/mv '" << received.string() << ".tmp' '" << received.string() << "'\n";
  }
  chmod((bin.Path() / "xdg-open").c_str(), 0755);
  const std::string address = "mailto:someone@example.org?subject=a b;$(touch x)&c=\"d\"";
  System().ShellOpen(address);

  // The opener runs detached; give it a few seconds at most to leave its answer.
  for (int i = 0; i < 500 && !std::filesystem::exists(received); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(received);
  std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(line, "1|" + address);
  EXPECT_FALSE(std::filesystem::exists(bin.Path() / "x"));  // no shell saw the address
}

TEST_F(ShellOpenTest, MissingOpenerIsSilent) {
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  System().ShellOpen("https://example.org/");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(SystemFacts, PathsTimeAndArguments) {
  EXPECT_EQ(System().ProgramFilePath(), std::filesystem::read_symlink("/proc/self/exe").string());
  const std::string folder = System().SystemFolderPath();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(System().OpenLibrary(folder + "password.cpl"), 0u);  // no such libraries here

  const time_t before = time(nullptr);
  const TTimeOfDay now = System().LocalTime();
  tm local{};
  localtime_r(&before, &local);
  const int seconds = now.Hour * 3600 + now.Min * 60 + now.Sec;
  const int expected = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  EXPECT_LE((seconds - expected + 86400) % 86400, 2);
  EXPECT_GE(now.MSec, 0);
  EXPECT_LT(now.MSec, 1000);

  char program[] = "zindleclock", first[] = "/p", second[] = "1234";
  char* argv[] = {program, first, second};
  SetCommandLine(3, argv);
  EXPECT_EQ(System().Arguments(), (std::vector<std::string>{"/p", "1234"}));
  SetCommandLine(1, argv);
  EXPECT_TRUE(System().Arguments().empty());
}

}  // namespace
