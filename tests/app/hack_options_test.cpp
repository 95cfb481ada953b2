// Hack mode's command line: which command lines are hack mode at all, its options with their
// values and mistakes, window ids as X tools write them, and the window it draws into; the help
// text of each system.
#include <gtest/gtest.h>

#include "HackOptions.h"

namespace {

// Tables of command lines, given as words without the program's name, go through the functions of
// HackOptions.h, and each outcome is compared with the one its row expects. ParseHackOptions
// reports by the string it returns, empty for success, and fills the THackOptions it is handed;
// ChooseHackWindow then works on that filled object, so the parse has to come first and succeed.
// The value of XSCREENSAVER_WINDOW is passed in as an argument, so no test here touches the real
// environment. Shown labels each failure with the arguments of its row, so that a row can be found
// in its table.
std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  // The brackets make an empty argument visible as [] and tell one argument with a blank in it,
  // [Good night], from two, [Good][night].
  for (const std::string& a : args) shown += "[" + a + "]";
  return shown.empty() ? "(no argument)" : shown;
}

// The test compares these names in place of the enum values, so that a failure prints a word such
// as "hack". A new enumerator needs its own case: without one it turns into "?", and two different
// values that both give "?" would pass as equal.
const char* RequestName(TProgramRequest request) {
  switch (request) {
    case TProgramRequest::WindowsSwitches: return "switches";
    case TProgramRequest::Snapshot: return "snapshot";
    case TProgramRequest::Help: return "help";
    case TProgramRequest::Version: return "version";
    case TProgramRequest::HackMode: return "hack";
  }
  return "?";
}

// The first word settles whether the line belongs to hack mode; only then do later words matter. A
// later --help or --version wins over hack mode unless it stands where an option expects its
// value: in {"-text", "--help", "-root"} it is the title. One dash is enough for -version after
// -root, while -help as the first word stays a screensaver switch.
TEST(CommandLine, EachCommandLineGoesWhereItBelongs) {
  using R = TProgramRequest;
  struct Case {
    std::vector<std::string> args;
    R request;
  };
  const Case cases[] = {
      // The screensaver switches keep their meaning, look-alikes of hack options included.
      {{}, R::WindowsSwitches},
      {{"/s"}, R::WindowsSwitches},
      {{"-s"}, R::WindowsSwitches},
      {{"/p", "1234"}, R::WindowsSwitches},
      {{"/s", "-root"}, R::WindowsSwitches},  // only the first word decides
      {{"-r"}, R::WindowsSwitches},
      {{"-rootx"}, R::WindowsSwitches},
      {{"---root"}, R::WindowsSwitches},
      {{"-help"}, R::WindowsSwitches},  // mode letter H, as ever
      {{"-"}, R::WindowsSwitches},
      // Hack mode, with one or two dashes, any hack option first.
      {{"-root"}, R::HackMode},
      {{"--root"}, R::HackMode},
      {{"-window-id", "0x1234"}, R::HackMode},
      {{"--window-id", "12"}, R::HackMode},
      {{"-delay", "0", "-root"}, R::HackMode},
      {{"-fps"}, R::HackMode},
      {{"-text", "x"}, R::HackMode},
      {{"-samples", "8", "-root"}, R::HackMode},
      {{"-root", "-samples", "--help"}, R::HackMode},  // a (bad) sample count, not a request
      {{"-root", "-bogus"}, R::HackMode},  // hack mode, which then refuses the option
      // The whole program's own requests.
      {{"--snapshot", "a.png"}, R::Snapshot},
      {{"--help"}, R::Help},
      {{"--version"}, R::Version},
      {{"--help", "/s"}, R::Help},
      {{"-root", "--help"}, R::Help},
      {{"-root", "-version"}, R::Version},
      {{"-text", "--help", "-root"}, R::HackMode},  // a title, not a request
      {{"-window-id", "--version"}, R::HackMode},
  };
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char* would compare their
  // addresses.
  for (const Case& c : cases)
    EXPECT_STREQ(RequestName(ClassifyCommandLine(c.args)), RequestName(c.request)) << Shown(c.args);
}

// Whatever a row leaves out must come back as the default: no root, no window id, no title, a
// delay of 20000 microseconds, no frame rate and 4 samples. The id 0x2a is read as hex, 2 * 16 +
// 10 = 42.
TEST(HackOptions, OptionsAndTheirValues) {
  struct Case {
    std::vector<std::string> args;
    bool root;
    std::optional<std::uint32_t> windowId;
    // {} in a row means that -text was not given at all, which is not the same as the engaged but
    // empty string of -text "".
    std::optional<std::string> text;
    long delay;
    bool fps;
    // Rows that end before this member get 4, so they also check that the parser leaves the
    // default alone when no -samples is given.
    int samples = 4;
  };
  const Case cases[] = {
      {{"-root"}, true, {}, {}, 20000, false},
      {{"--root", "--fps"}, true, {}, {}, 20000, true},
      {{"-window-id", "0x2a"}, false, 42u, {}, 20000, false},
      {{"--window-id", "4660"}, false, 4660u, {}, 20000, false},
      {{"-root", "-text", "Good night"}, true, {}, "Good night", 20000, false},
      {{"-root", "-text", ""}, true, {}, "", 20000, false},  // an empty title is a title
      {{"-root", "-text", "-fps"}, true, {}, "-fps", 20000, false},
      {{"-root", "-delay", "0"}, true, {}, {}, 0, false},
      {{"-root", "-delay", "10"}, true, {}, {}, 10, false},  // trailing zeros are digits too
      {{"-root", "-delay", "100"}, true, {}, {}, 100, false},
      {{"-root", "-delay", "120"}, true, {}, {}, 120, false},
      {{"-root", "-delay", "2560"}, true, {}, {}, 2560, false},
      {{"-root", "-delay", "1000000"}, true, {}, {}, 1000000, false},
      {{"-delay", "10000000", "-root"}, true, {}, {}, 10000000, false},
      {{"-root", "-delay", "5", "-delay", "7"}, true, {}, {}, 7, false},  // the last one counts
      {{"-root", "-window-id", "9"}, true, 9u, {}, 20000, false},
      {{"-root", "-samples", "0"}, true, {}, {}, 20000, false, 0},
      {{"-root", "--samples", "2"}, true, {}, {}, 20000, false, 2},
      {{"-samples", "8", "-root"}, true, {}, {}, 20000, false, 8},
      {{"-root", "-samples", "8", "-samples", "4"}, true, {}, {}, 20000, false, 4},
  };
  for (const Case& c : cases) {
    // A new object for each row, so that no value set by an earlier row can pass for a default.
    THackOptions options;
    // ASSERT ends the whole test here, since the fields prove nothing after a refused line; the
    // rows behind it are then not run.
    ASSERT_EQ(ParseHackOptions(c.args, options), "") << Shown(c.args);
    EXPECT_EQ(options.Root, c.root) << Shown(c.args);
    EXPECT_EQ(options.WindowId, c.windowId) << Shown(c.args);
    EXPECT_EQ(options.Text, c.text) << Shown(c.args);
    EXPECT_EQ(options.DelayMicroseconds, c.delay) << Shown(c.args);
    EXPECT_EQ(options.ShowFps, c.fps) << Shown(c.args);
    EXPECT_EQ(options.Samples, c.samples) << Shown(c.args);
  }
}

// Messages are compared whole and repeat the option as it was typed, with one dash or two. The
// word after an option is taken as its value even if it begins with a dash, so -delay -1 is a bad
// number and not an unknown option. An option's own mistake comes before the missing place to
// draw: a lone -window-id is told that it needs a value.
TEST(HackOptions, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // A sample count has to be written exactly as 0, 2, 4 or 8, so "04" is refused although its
  // value is 4. The delay's upper limit is itself allowed: 10000000 passes in the table of good
  // options, and 10000001 here is one too many.
  const Case cases[] = {
      {{"-root", "-bogus"}, "unknown option \"-bogus\""},
      {{"-root", "/s"}, "unknown option \"/s\""},
      {{"-root", "extra"}, "unknown option \"extra\""},
      {{"-root", "-window"}, "unknown option \"-window\""},
      {{"-root", "-text"}, "-text needs a value"},
      {{"-root", "--delay"}, "--delay needs a value"},
      {{"-window-id"}, "-window-id needs a value"},
      {{"-root", "-samples"}, "-samples needs a value"},
      {{"-root", "-samples", "3"}, "-samples wants 0, 2, 4 or 8 samples a pixel, not \"3\""},
      {{"-root", "--samples", "16"}, "--samples wants 0, 2, 4 or 8 samples a pixel, not \"16\""},
      {{"-root", "-samples", "04"}, "-samples wants 0, 2, 4 or 8 samples a pixel, not \"04\""},
      {{"-root", "-samples", ""}, "-samples wants 0, 2, 4 or 8 samples a pixel, not \"\""},
      {{"-root", "-samples", "4x"}, "-samples wants 0, 2, 4 or 8 samples a pixel, not \"4x\""},
      {{"-root", "-delay", "-1"}, "-delay wants whole microseconds from 0 to 10000000, not \"-1\""},
      {{"-root", "-delay", "10000001"}, "-delay wants whole microseconds from 0 to 10000000, not \"10000001\""},
      {{"-root", "-delay", "2e4"}, "-delay wants whole microseconds from 0 to 10000000, not \"2e4\""},
      {{"-root", "-delay", ""}, "-delay wants whole microseconds from 0 to 10000000, not \"\""},
      {{"-window-id", "abc"}, "\"abc\" is not a window id (decimal, or hex with 0x)"},
      {{"-fps"}, "say where to draw: -root or -window-id ID"},
      {{"-text", "x", "-delay", "1"}, "say where to draw: -root or -window-id ID"},
  };
  for (const Case& c : cases) {
    // Only the message is checked; what a refused line leaves in the options is not laid down
    // here.
    THackOptions options;
    EXPECT_EQ(ParseHackOptions(c.args, options), c.message) << Shown(c.args);
  }
}

// The whole text must be a number from 1 to 4294967295, the largest that 32 bits hold. 0x100000000
// is one more and gives nullopt instead of wrapping round to 0. Leading zeros neither count
// towards a length limit nor mean octal: the long run of zeros before 12 still gives 12, not 10.
TEST(HackOptions, WindowIdsAsXToolsWriteThem) {
  struct Case {
    const char* text;
    // nullopt, written {} in the rows, means that the text is refused.
    std::optional<std::uint32_t> id;
  };
  const Case cases[] = {
      {"4194305", 4194305u},    {"0x400001", 0x400001u}, {"0X40000A", 0x40000Au}, {"0x40000a", 0x40000Au},
      {"1", 1u},                {"4294967295", 0xFFFFFFFFu}, {"0xffffffff", 0xFFFFFFFFu},
      {"4294967296", {}},        {"0x100000000", {}},    {"0", {}},               {"0x0", {}},
      {"", {}},                 {"0x", {}},              {"+12", {}},             {"-12", {}},
      {" 12", {}},              {"12 ", {}},             {"12a", {}},             {"0x12g", {}},
      {"abc", {}},              {"00000000000000000000012", 12u},
      // Trailing zeros, decimal and hex.
      {"10", 10u},              {"100", 100u},           {"120", 120u},           {"2560", 2560u},
      {"4194300", 4194300u},    {"0x10", 0x10u},         {"0xa0", 0xA0u},         {"0x400000", 0x400000u},
  };
  // The quotes round the text make a blank at either end visible in a failure, as in " 12".
  for (const Case& c : cases) EXPECT_EQ(ParseWindowId(c.text), c.id) << '"' << c.text << '"';
}

// With -root alone the environment names the window, in hex or decimal: 0x2000012 and 33554450 are
// the same id. An unset or empty variable leaves the root window. The 0 that stands for it cannot
// clash with a real id, because ParseWindowId refuses 0.
TEST(HackOptions, TheWindowToDrawInto) {
  struct Case {
    std::vector<std::string> args;
    const char* environment;  // XSCREENSAVER_WINDOW; nullptr: unset
    std::uint32_t window;     // 0: the root window
    std::string message;
  };
  const Case cases[] = {
      {{"-root"}, nullptr, 0, ""},
      {{"-root"}, "", 0, ""},
      {{"-root"}, "0x2000012", 0x2000012u, ""},
      {{"-root"}, "33554450", 33554450u, ""},
      {{"-root"}, "0x2000000", 0x2000000u, ""},
      {{"-root"}, "2560", 2560u, ""},
      {{"-window-id", "120"}, nullptr, 120u, ""},
      {{"-window-id", "77"}, "0x2000012", 77u, ""},  // the explicit window wins
      {{"-root", "-window-id", "77"}, nullptr, 77u, ""},
      {{"-root"}, "nonsense", 0, "XSCREENSAVER_WINDOW=\"nonsense\" is not a window id"},
      {{"-window-id", "77"}, "nonsense", 77u, ""},  // not looked at
  };
  for (const Case& c : cases) {
    THackOptions options;
    ASSERT_EQ(ParseHackOptions(c.args, options), "") << Shown(c.args);
    // No row expects 12345, so a window left unwritten fails the comparison. The row refused for
    // its environment value expects 0, so the window must be set even when a message is returned.
    std::uint32_t window = 12345;
    EXPECT_EQ(ChooseHackWindow(options, c.environment, window), c.message) << Shown(c.args);
    // An unset variable is put into words to tell it from an empty one, which prints nothing.
    EXPECT_EQ(window, c.window) << Shown(c.args) << " with " << (c.environment ? c.environment : "(unset)");
  }
}

// After the screensaver switches, --samples sets the views' samples; the switches keep their
// places (the mode letter first, the window handle second).
TEST(HackOptions, SamplesAfterTheScreensaverSwitches) {
  struct Case {
    std::vector<std::string> args;
    int samples;
    std::string message;
  };
  // A later count replaces an earlier one, so 8 and then 2 gives 2. A bad count is not made good
  // by a later one: after "x" the valid 2 is not taken, and the result stays 4.
  const Case cases[] = {
      {{}, 4, ""},
      {{"/s"}, 4, ""},
      {{"/s", "--samples", "0"}, 0, ""},
      {{"/p", "1234", "--samples", "8"}, 8, ""},
      {{"/c", "-samples", "2"}, 2, ""},
      {{"--samples", "8"}, 4, ""},  // the first argument is the switch, whatever it reads
      {{"/s", "--samples", "8", "--samples", "2"}, 2, ""},
      {{"/s", "--samples"}, 4, "--samples needs a value"},
      {{"/s", "--samples", "5"}, 4, "--samples wants 0, 2, 4 or 8 samples a pixel, not \"5\""},
      {{"/s", "--samples", "x", "--samples", "2"}, 4, "--samples wants 0, 2, 4 or 8 samples a pixel, not \"x\""},
  };
  for (const Case& c : cases) {
    // Starts at the value that rows without a usable count expect to find afterwards.
    int samples = 4;
    EXPECT_EQ(FindSamplesAfterSwitches(c.args, samples), c.message) << Shown(c.args);
    EXPECT_EQ(samples, c.samples) << Shown(c.args);
  }
}

// Each system's --help tells the command lines that system answers, and none it does not.
TEST(ProgramHelp, TellsWhatEachSystemAnswers) {
  struct Case {
    THelpSystem system;
    // Pieces of text looked for anywhere in the help. A short piece in untold rules out longer
    // ones too: "-root" also matches inside "--root".
    std::vector<std::string> told, untold;
  };
  const Case cases[] = {
      {THelpSystem::X11,
       {"zindleclock /s", "zindleclock /p WINDOW-ID", "nothing to change on Linux", "-root | -window-id ID",
        "-delay MICROSECONDS", "-fps", "--snapshot FILE.png", "--help | --version", "Exit status",
        "InputOnly", "X server that goes away", "2  a bad --snapshot command line", "-samples N",
        "followed by --samples N"},
       {"system's screensaver password"}},
      {THelpSystem::Windows,
       {"zindleclock /s", "zindleclock /p WINDOW-ID", "system's screensaver password change",
        "--snapshot FILE.png", "--help | --version", "Exit status", "2  a bad --snapshot command line",
        "followed by --samples N", "[--samples N]"},
       {"Linux", "XScreenSaver", "-root", "-window-id", "-delay", "-fps", "SIGTERM", "InputOnly", "X server"}},
  };
  for (const Case& c : cases) {
    // The system is an argument and not fixed by the platform, so both help texts are checked
    // wherever the tests run.
    const std::string help = ProgramHelp(c.system);
    const char* name = c.system == THelpSystem::X11 ? "X11" : "Windows";
    for (const std::string& text : c.told) EXPECT_NE(help.find(text), std::string::npos) << name << ": " << text;
    for (const std::string& text : c.untold) EXPECT_EQ(help.find(text), std::string::npos) << name << ": " << text;
  }
}

}  // namespace
