// The Windows system services against the real Win32 API (under Wine on the build machine).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "System.h"
#include "UnicodeText.h"

namespace {

// Calls the system services through System() on the live machine and compares the answers with
// what Win32 or the C runtime reports directly. Some of the state touched belongs to the whole
// process or desktop, namely the stored command line, the cursor's display count and the pointer's
// position, so the order of calls inside a test matters. The command line and the display count
// are put back before their tests end. Tests that need a desktop skip themselves when no window or
// monitor can be had.
TEST(SystemWin32, ANamedMutexIsSeenAsTakenUntilEveryHandleIsClosed) {
  const std::string name = "ZindleClockTest::" + std::to_string(GetCurrentProcessId());
  // Starts as the opposite of the expected answer, as the failure text does, so the checks below
  // pass only if the call writes both.
  bool exists = true;
  std::string failure = "(unchanged)";
  const THandle first = System().CreateNamedMutex(name, exists, failure);
  ASSERT_NE(first, 0u);
  EXPECT_FALSE(exists);
  EXPECT_EQ(failure, "");
  const THandle second = System().CreateNamedMutex(name, exists, failure);
  EXPECT_NE(second, 0u);
  EXPECT_TRUE(exists);
  const THandle other = System().CreateNamedMutex(name + "::other", exists, failure);
  EXPECT_FALSE(exists);  // another name is another mutex

  // Windows keeps a named mutex alive while a handle to it is open, so both handles to this name
  // must go before it counts as new again.
  System().CloseHandle(first);
  System().CloseHandle(second);
  System().CloseHandle(other);
  const THandle again = System().CreateNamedMutex(name, exists, failure);
  EXPECT_FALSE(exists);
  System().CloseHandle(again);
}

// A name that another kind of object holds can't be a mutex: no handle, and the failure names
// the call and the system's error.
TEST(SystemWin32, AMutexThatCannotBeMadeSaysWhy) {
  const std::string name = "ZindleClockTest::event::" + std::to_string(GetCurrentProcessId());
  // Events and mutexes share one namespace in Windows, so this event occupies the name and the
  // mutex call gets ERROR_INVALID_HANDLE.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
  ASSERT_NE(event, nullptr);
  bool exists = true;
  std::string failure;
  const THandle handle = System().CreateNamedMutex(name, exists, failure);
  EXPECT_EQ(handle, 0u);
  EXPECT_FALSE(exists);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(failure.rfind("CreateMutexW(\"" + name + "\") failed: ", 0), 0u) << failure;
  EXPECT_NE(failure.find("error 6"), std::string::npos) << failure;  // ERROR_INVALID_HANDLE
  ::CloseHandle(event);
}

TEST(SystemWin32, ArgumentsComeFromTheSystemsCommandLineUnlessAProgramGivesItsOwn) {
  // For plain words (no quotes, no backslashes) the C runtime's split of the system's line
  // agrees with ours.
  SetCommandLine(__argc, __argv);
  // The program's own name is not an argument, so the expected list starts at the second entry.
  EXPECT_EQ(System().Arguments(), std::vector<std::string>(__argv + 1, __argv + __argc)) << GetCommandLineA();

  char program[] = "zindleclock.scr", first[] = "/p", second[] = "1234";
  char* argv[] = {program, first, second};
  SetCommandLine(3, argv);
  EXPECT_EQ(System().Arguments(), (std::vector<std::string>{"/p", "1234"}));
  // The count decides, not the array: argv still holds three pointers, but a count of 1 leaves
  // only the program's name.
  SetCommandLine(1, argv);
  EXPECT_TRUE(System().Arguments().empty());
  // The stored command line outlasts this test, so the real one is put back for whatever runs
  // next.
  SetCommandLine(__argc, __argv);
}

TEST(SystemWin32, TheProgramsPathAndTheSystemFolderAreRealFiles) {
  const std::string program = System().ProgramFilePath();
  EXPECT_NE(program.find("zc_toolkit_tests.exe"), std::string::npos) << program;
  EXPECT_NE(GetFileAttributesW(WideFromUtf8(program).c_str()), INVALID_FILE_ATTRIBUTES) << program;

  const std::string folder = System().SystemFolderPath();
  // Longer than a bare drive root such as "C:\", which has three characters.
  ASSERT_GT(folder.size(), 3u);
  // Callers append a file name directly, so the separator must already be there.
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_NE(GetFileAttributesW(WideFromUtf8(folder + "kernel32.dll").c_str()), INVALID_FILE_ATTRIBUTES) << folder;
}

TEST(SystemWin32, LibrariesAndTheirEntriesAreFoundOrPassedOverQuietly) {
  const std::string folder = System().SystemFolderPath();
  // The password-change library that the saver's /a mode calls.
  const TLibraryHandle mpr = System().OpenLibrary(folder + "mpr.dll");
  ASSERT_NE(mpr, 0u);
  EXPECT_NE(System().LibraryEntry(mpr, "PwdChangePasswordA"), nullptr);
  EXPECT_EQ(System().LibraryEntry(mpr, "NoSuchEntryPoint"), nullptr);
  System().CloseLibrary(mpr);

  // A library that can't be opened gives 0, and that 0 may be passed on to the lookup and the
  // close without a check in between.
  EXPECT_EQ(System().OpenLibrary(folder + "no-such-library.cpl"), 0u);
  EXPECT_EQ(System().LibraryEntry(0, "PwdChangePasswordA"), nullptr);
  System().CloseLibrary(0);  // nothing to close, no harm
}

TEST(SystemWin32, LocalTimeAndThePerformanceCounter) {
  const std::time_t before = std::time(nullptr);
  const TTimeOfDay now = System().LocalTime();
  const std::tm local = *std::localtime(&before);
  const int seconds = now.Hour * 3600 + now.Min * 60 + now.Sec;
  const int expected = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // Adding a day before the remainder covers midnight: 23:59:59 is 86399 and 00:00:00 is 0, so 0 -
  // 86399 + 86400 gives 1 second. A clock behind the earlier reading would give nearly 86400 and
  // fail.
  EXPECT_LE((seconds - expected + 86400) % 86400, 2);
  EXPECT_GE(now.MSec, 0);
  EXPECT_LT(now.MSec, 1000);

  const double start = System().PerformanceCounter();
  Sleep(50);
  const double elapsed = System().PerformanceCounter() - start;
  EXPECT_GE(elapsed, 0.04);  // seconds, not ticks
  EXPECT_LT(elapsed, 5.0);
}

TEST(SystemWin32, ShowCursorCountsDownAndBackUp) {
  // The count's starting value depends on the machine, so the first result serves as the baseline.
  // Two hides and two shows then leave the count as it was.
  const int hidden = System().ShowCursor(false);
  EXPECT_EQ(System().ShowCursor(false), hidden - 1);
  EXPECT_EQ(System().ShowCursor(true), hidden);
  EXPECT_EQ(System().ShowCursor(true), hidden + 1);
}

TEST(SystemWin32, WindowRectanglesAndThePointerOnTheScreen) {
  TRect rect;
  EXPECT_FALSE(System().GetWindowRect(nullptr, rect));
  // A popup without a border style has no frame, so its rectangle is exactly what was asked for:
  // right is 30 + 200 = 230, bottom is 40 + 100 = 140.
  HWND window = CreateWindowExA(0, "STATIC", "rect", WS_POPUP, 30, 40, 200, 100, nullptr, nullptr, nullptr, nullptr);
  if (!window) GTEST_SKIP() << "no windows here (under Wine: no DISPLAY)";
  ASSERT_TRUE(System().GetWindowRect(window, rect));
  EXPECT_EQ(rect.Left, 30);
  EXPECT_EQ(rect.Top, 40);
  EXPECT_EQ(rect.Right, 230);
  EXPECT_EQ(rect.Bottom, 140);
  DestroyWindow(window);
  EXPECT_FALSE(System().GetWindowRect(window, rect));  // gone

  ASSERT_TRUE(SetCursorPos(57, 61));
  TPoint position;
  ASSERT_TRUE(System().GetCursorPos(position));
  EXPECT_EQ(position.X, 57);
  EXPECT_EQ(position.Y, 61);
}

// The work area the dialog is fitted into: a part of a monitor, also for a point on none.
TEST(SystemWin32, TheWorkAreaIsAPartOfTheMonitorNearestThePoint) {
  const std::vector<TRect> monitors = System().MonitorRects();
  if (monitors.empty()) GTEST_SKIP() << "no monitors here (under Wine: no DISPLAY)";
  const TRect& primary = monitors.front();
  // The second point lies far outside any usual desktop, so it exercises the choice of the nearest
  // monitor.
  for (TPoint point : {TPoint{primary.Left + 10, primary.Top + 10}, TPoint{-100000, -100000}}) {
    SCOPED_TRACE(std::to_string(point.X) + "," + std::to_string(point.Y));
    const TRect area = System().MonitorWorkArea(point);
    EXPECT_LT(area.Left, area.Right);
    EXPECT_LT(area.Top, area.Bottom);
    EXPECT_TRUE(std::any_of(monitors.begin(), monitors.end(), [&](const TRect& m) {
      // Equal edges are allowed, since a monitor without a taskbar has a work area as large as
      // itself.
      return area.Left >= m.Left && area.Top >= m.Top && area.Right <= m.Right && area.Bottom <= m.Bottom;
    }));
  }
  const TRect underPoint = System().MonitorWorkArea({primary.Left + 10, primary.Top + 10});
  EXPECT_TRUE(underPoint.Left >= primary.Left && underPoint.Right <= primary.Right) << "the primary's own";
}

}  // namespace
