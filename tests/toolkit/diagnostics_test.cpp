// Diagnostics: the exact lines on standard error that users and scripts look for (on Windows, when
// the program has a standard error).
#include <gtest/gtest.h>

#include <functional>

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
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    c.report(c.text);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.what;
  }
}

}  // namespace
