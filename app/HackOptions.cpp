/*
 * Sorts a command line into one of the program's modes and turns hack-mode words into a
 * THackOptions. ClassifyCommandLine only picks the mode and judges no values; ParseHackOptions
 * then checks the same words strictly, and ChooseHackWindow combines its result with the
 * environment variable. Errors travel as returned strings, where an empty one means success, and
 * the small value parsers return an empty optional instead. The functions print nothing and keep
 * no state, so reporting and exit codes are up to the callers.
 */
#include "HackOptions.h"

#include <algorithm>

namespace {

// An option's name without its leading dashes ("-fps" and "--fps" alike); "" for other words.
std::string OptionName(const std::string& word) {
  // The size tests keep a bare "-" or "--" from counting as an option. Only two dashes are taken
  // off, so "---fps" yields "-fps", which matches no known name.
  if (word.size() > 2 && word.compare(0, 2, "--") == 0) return word.substr(2);
  if (word.size() > 1 && word[0] == '-' && word[1] != '-') return word.substr(1);
  return {};
}

bool IsHackOption(const std::string& word) {
  static const char* const kNames[] = {"root", "window-id", "text", "delay", "samples", "fps"};
  const std::string name = OptionName(word);
  return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; });
}

bool IsHelp(const std::string& word) { return word == "--help" || word == "-help"; }
bool IsVersion(const std::string& word) { return word == "--version" || word == "-version"; }

// Whole microseconds from 0 to the maximum, in decimal digits only.
std::optional<long> ParseDelay(const std::string& text) {
  // Nine digits are at most 999999999, which fits even a 32-bit long, so the loop can't overflow.
  // Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kMaxHackDelayMicroseconds) return std::nullopt;
  return value;
}

}  // namespace

TProgramRequest ClassifyCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) return TProgramRequest::WindowsSwitches;
  const std::string& first = args[0];
  if (first == "--snapshot") return TProgramRequest::Snapshot;
  // With one dash, "-help" as the first argument is not a help request: it falls through to the
  // Windows switches, where the second character decides.
  if (IsHelp(first) && first[1] == '-') return TProgramRequest::Help;
  if (IsVersion(first) && first[1] == '-') return TProgramRequest::Version;
  if (!IsHackOption(first)) return TProgramRequest::WindowsSwitches;
  // In hack mode, where a value can't be --help (it follows its option), either one wins.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string name = OptionName(args[i]);
    // These are the options that ParseHackOptions reads a value for, and the two lists must agree.
    // "-root -text --help" stays in hack mode with "--help" as the title, while "-root --help"
    // asks for help. A missing value merely ends the loop here; ParseHackOptions reports it.
    if (name == "text" || name == "delay" || name == "samples" || name == "window-id") {
      ++i;  // its value, whatever it reads
      continue;
    }
    if (IsHelp(args[i])) return TProgramRequest::Help;
    if (IsVersion(args[i])) return TProgramRequest::Version;
  }
  return TProgramRequest::HackMode;
}

std::string ParseHackOptions(const std::vector<std::string>& args, THackOptions& options) {
  // Starting from the defaults keeps settings of an earlier call out of the result. After an error
  // options may be partly filled, so callers must look at the returned message first. A repeated
  // option takes its last value.
  options = THackOptions();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    const std::string name = IsHackOption(word) ? OptionName(word) : std::string();
    if (name.empty()) return "unknown option \"" + word + "\"";
    if (name == "root") {
      options.Root = true;
      continue;
    }
    if (name == "fps") {
      options.ShowFps = true;
      continue;
    }
    // From here on the name is one that takes a value. The next word is used even if it looks like
    // an option, so "-text -fps" sets the title "-fps" and shows no frame rate.
    if (i + 1 >= args.size()) return word + " needs a value";
    const std::string& value = args[++i];
    if (name == "text") {
      // An empty value still sets Text, which stays distinct from the option not being given.
      options.Text = value;
    } else if (name == "delay") {
      const std::optional<long> delay = ParseDelay(value);
      // The limit is spelled out in the message and has to be changed along with
      // kMaxHackDelayMicroseconds.
      if (!delay) return word + " wants whole microseconds from 0 to 10000000, not \"" + value + "\"";
      options.DelayMicroseconds = *delay;
    } else if (name == "samples") {
      const std::optional<int> samples = ParseSamples(value);
      if (!samples) return BadSamplesMessage(word, value);
      options.Samples = *samples;
    } else {  // window-id
      options.WindowId = ParseWindowId(value);
      if (!options.WindowId) return "\"" + value + "\" is not a window id (decimal, or hex with 0x)";
    }
  }
  // Giving both is accepted. This test comes after the loop because the two may stand anywhere
  // among the options.
  if (!options.Root && !options.WindowId) return "say where to draw: -root or -window-id ID";
  return {};
}

std::optional<int> ParseSamples(const std::string& text) {
  // The whole text is compared, so "04", "+4" and "4 " are refused. The conversion reads a single
  // digit and would not do for a count such as 16.
  for (const char* allowed : {"0", "2", "4", "8"})
    if (text == allowed) return allowed[0] - '0';
  return std::nullopt;
}

std::string BadSamplesMessage(const std::string& option, const std::string& value) {
  return option + " wants 0, 2, 4 or 8 samples a pixel, not \"" + value + "\"";
}

std::string FindSamplesAfterSwitches(const std::vector<std::string>& args, int& samples) {
  // The first argument is the switch itself and is skipped. Words other than the samples option
  // are passed over without complaint, and samples keeps the caller's value when the option is
  // absent.
  for (size_t i = 1; i < args.size(); ++i) {
    if (OptionName(args[i]) != "samples") continue;
    if (i + 1 >= args.size()) return args[i] + " needs a value";
    const std::optional<int> value = ParseSamples(args[++i]);
    // The index has already moved on to the value, so the option as typed is one back.
    if (!value) return BadSamplesMessage(args[i - 1], args[i]);
    samples = *value;
  }
  return {};
}

std::optional<std::uint32_t> ParseWindowId(const std::string& text) {
  // A bare "0x" is too short to count as hex and then fails as decimal at the 'x'. "0x1A" gives 1
  // and then 1 * 16 + 10 = 26, whereas "1A" without the prefix is refused.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + std::uint64_t(digit);
    // Testing after each digit keeps value within 32 bits before the next multiplication, so the
    // 64-bit sum can't wrap however long the text is. 4294967295 passes and 4294967296 does not.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  // 0 is refused because ChooseHackWindow uses it to say that no particular window was named.
  if (value == 0) return std::nullopt;
  return std::uint32_t(value);
}

std::string ChooseHackWindow(const THackOptions& options, const char* environmentValue, std::uint32_t& window) {
  window = 0;
  // An explicit id returns before the variable is looked at, so a malformed XSCREENSAVER_WINDOW
  // does not matter then.
  if (options.WindowId) {
    window = *options.WindowId;
    return {};
  }
  if (!environmentValue || !*environmentValue) return {};
  const std::optional<std::uint32_t> id = ParseWindowId(environmentValue);
  if (!id) return "XSCREENSAVER_WINDOW=\"" + std::string(environmentValue) + "\" is not a window id";
  window = *id;
  return {};
}

std::string ProgramHelp(THelpSystem system) {
  const bool x11 = system == THelpSystem::X11;
  // The text is put together in printing order, with the parts that differ by system chosen on the
  // way. Defaults and limits in it are literal text: a changed kDefaultHackDelayMicroseconds or
  // list of sample counts must be carried over by hand.
  std::string help =
      "3D Zindle Clock 2: an animated 3D clock screensaver.\n"
      "\n"
      "Screensaver switches (only the second character of the first argument counts):\n"
      "  zindleclock [/c]           the settings dialog: the clock's title\n"
      "  zindleclock /s             the clock, full screen; a typed key ends it\n"
      "  zindleclock /p WINDOW-ID   the preview picture inside that window (decimal id)\n";
  help += x11 ? "  zindleclock /a WINDOW-ID   password change (nothing to change on Linux)\n"
              : "  zindleclock /a WINDOW-ID   the system's screensaver password change\n";
  if (x11) {
    help +=
        "\n"
        "As an XScreenSaver saver (\"hack\"):\n"
        "  zindleclock -root | -window-id ID [-text TEXT] [-delay MICROSECONDS] [-samples N] [-fps]\n"
        "  -root                draw into $XSCREENSAVER_WINDOW, or the root window when unset\n"
        "  -window-id ID        draw into window ID (decimal, or hex with 0x)\n"
        "  -text TEXT           the title for this run instead of the stored one\n"
        "  -delay MICROSECONDS  sleep after each frame (default 20000; 0: no pause)\n"
        "  -samples N           smooth edges with N samples a pixel: 0 (none), 2, 4 (default) or 8\n"
        "  -fps                 show the frame rate\n"
        "  It ends on SIGTERM or SIGINT, or when its window goes away.\n";
  }
  help +=
      "\n"
      "  zindleclock --snapshot FILE.png [--size WxH] [--time HH:MM:SS] [--scene-time SECONDS]\n"
      "                         [--samples N]\n"
      "  zindleclock --help | --version\n"
      "\n"
      "Any of the switches may be followed by --samples N: smooth edges with N samples a pixel,\n"
      "0 (none), 2, 4 (the default) or 8.\n"
      "\n"
      "Any other first argument counts as a screensaver switch: \"zindleclock --bogus\" alone shows\n"
      "the picture full screen, as one argument does.\n"
      "\n"
      "Exit status:\n";
  help += x11 ? "  0  it ended normally: a typed key, SIGTERM or SIGINT, its window gone away, or /p with\n"
                "     an id that names no window (one line on standard error says so)\n"
                "  1  hack mode with a bad option or value, or a window that does not exist or is\n"
                "     InputOnly; an X display that can't be opened or an X server that goes away; a\n"
                "     snapshot that can't be rendered or written (one line on standard error says why)\n"
              : "  0  it ended normally, also for /p with a handle that names no window\n"
                "  1  a snapshot that can't be rendered or written\n";
  help += "  2  a bad --snapshot command line, or a bad --samples after a switch\n";
  return help;
}
