// The program's command lines apart from the Windows screensaver switches: --help, --version,
// --snapshot, and hack mode, in which the XScreenSaver daemon (or its settings dialog, or a user)
// runs the clock as one of its savers, drawing into a window that the daemon owns.
//
// Hack mode follows XScreenSaver's conventions: "-root" draws into the window named by the
// environment variable XSCREENSAVER_WINDOW (the root window when it is unset), "-window-id ID"
// into window ID; every option may also be written with two dashes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "OffscreenGL.h"

// The frame delay of XScreenSaver's own GL savers: about 30 to 50 frames a second.
inline constexpr long kDefaultHackDelayMicroseconds = 20000;
inline constexpr long kMaxHackDelayMicroseconds = 10000000;

inline constexpr char kHackUsage[] =
    "usage: zindleclock -root | -window-id ID [-text TEXT] [-delay MICROSECONDS] [-samples N] [-fps]";

enum class TProgramRequest {
  WindowsSwitches,  // /s, /c, /p ID, /a ID and the rest: the screensaver host decides
  Snapshot,         // --snapshot FILE ...
  Help,             // --help
  Version,          // --version
  HackMode,         // the first argument is one of hack mode's options
};

// What a command line (the arguments after the program name) asks for. --help and --version
// count as the first argument, or anywhere in a hack-mode command line.
TProgramRequest ClassifyCommandLine(const std::vector<std::string>& args);

struct THackOptions {
  bool Root = false;                       // -root: XSCREENSAVER_WINDOW, else the root window
  std::optional<std::uint32_t> WindowId;   // -window-id; wins over -root
  std::optional<std::string> Text;         // -text: the title for this run
  long DelayMicroseconds = kDefaultHackDelayMicroseconds;  // -delay: sleep after each frame
  bool ShowFps = false;                    // -fps
  int Samples = kDefaultSamples;           // -samples: a pixel, for smooth edges
};

// A sample count as -samples and --samples take it: 0, 2, 4 or 8. None for anything else.
std::optional<int> ParseSamples(const std::string& text);
// What a bad sample count gets told, after the option's name.
std::string BadSamplesMessage(const std::string& option, const std::string& value);

// The screensaver switches may be followed by "--samples N" (or "-samples N") anywhere after the
// first argument. Sets samples when it is there; returns "" or the message for a bad or missing
// value.
std::string FindSamplesAfterSwitches(const std::vector<std::string>& args, int& samples);

// Reads a hack-mode command line. Returns "" on success, else the message for standard error
// (without the program name or the usage line).
std::string ParseHackOptions(const std::vector<std::string>& args, THackOptions& options);

// A window id as X tools and XScreenSaver write it: decimal digits, or 0x (or 0X) and hex digits.
// None for anything else: empty, signs, blanks, 0, or more than 32 bits.
std::optional<std::uint32_t> ParseWindowId(const std::string& text);

// The window to draw into: -window-id's, else the one in XSCREENSAVER_WINDOW (environmentValue,
// nullptr when unset; empty counts as unset), else 0 for the root window. Returns "" or the
// message for a variable that holds no window id.
std::string ChooseHackWindow(const THackOptions& options, const char* environmentValue, std::uint32_t& window);

// The text that --help prints. Hack mode exists only on X11; only Windows has a password to
// change (on X11 the system's locker owns it).
enum class THelpSystem { X11, Windows };
std::string ProgramHelp(THelpSystem system);
