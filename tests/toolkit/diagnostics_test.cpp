// Diagnostics: the exact lines on standard error that users and scripts look for (on Windows, when
// the program has a standard error).
#include <gtest/gtest.h>

#include <functional>

#include "Backend.h"
#include "Diagnostics.h"

namespace {

TEST(Diagnostics, EachIsOneLineOnStandardErrorNamedAfterTheProgram) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> report;
    std::string text, line;
  } cases[] = {
      {"a note", ReportDiagnostic, "preview window 5 not found; nothing to show",
       "zindleclock: preview window 5 not found; nothing to show\n"},
      {"the end of the program", ReportFatalError, "no X display: DISPLAY is not set",
       "zindleclock: no X display: DISPLAY is not set\n"},
      {"a text over two lines", ReportFatalError, "bad size '0x0'\nusage: zindleclock --snapshot FILE.png",
       "zindleclock: bad size '0x0'\nusage: zindleclock --snapshot FILE.png\n"},
      {"a percent sign is text", ReportDiagnostic, "100% %s", "zindleclock: 100% %s\n"},
      {"a note from a signal handler", [](const std::string& text) { ReportDiagnosticAtOnce(text.c_str()); },
       "lost the connection to the X server", "zindleclock: lost the connection to the X server\n"},
      {"a signal handler's note is cut, not overrun", [](const std::string& text) { ReportDiagnosticAtOnce(text.c_str()); },
       std::string(300, 'x'), "zindleclock: " + std::string(200, 'x') + "\n"},
      {"a line of its own form keeps it", ReportRawLine, "X error: BadWindow, request X_GetGeometry (14.0)",
       "X error: BadWindow, request X_GetGeometry (14.0)\n"},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    c.report(c.text);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.what;
  }
}

// With no window system a message box has nowhere to show: its caption and text become one line.
TEST(Diagnostics, AMessageBoxWithoutWindowsIsOneLine) {
  SetBackend(nullptr);
  ::testing::internal::CaptureStderr();
  Backend().ShowMessageBox("The settings could not be saved.", "3D Zindle Clock 2", TMessageIcon::Error);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "3D Zindle Clock 2: The settings could not be saved.\n");
}

}  // namespace
