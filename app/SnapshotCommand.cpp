#include "SnapshotCommand.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "ClockSnapshot.h"
#include "Diagnostics.h"
#include "Fonts.h"
#include "HackOptions.h"
#include "PngFile.h"
#include "PngWriter.h"

namespace {

const char* kUsage =
    "usage: zindleclock --snapshot FILE.png [--size WxH] [--time HH:MM:SS] [--scene-time SECONDS] [--samples N]";

// "WxH" with two whole numbers. Whether the size can be had is for the PNG writer and the
// renderer to say.
bool ParseSize(const std::string& s, long long* w, long long* h) {
  const char* end = s.data() + s.size();
  auto number = [end](const char* from, long long* value) -> const char* {
    if (from == end || !std::isdigit(static_cast<unsigned char>(*from))) return nullptr;
    const auto [next, error] = std::from_chars(from, end, *value);
    if (error == std::errc::result_out_of_range) *value = std::numeric_limits<long long>::max();
    else if (error != std::errc()) return nullptr;
    return next;
  };
  const char* p = number(s.data(), w);
  if (!p || p == end || *p != 'x') return false;
  p = number(p + 1, h);
  return p == end;
}

bool ParseTime(const std::string& s, TTimeOfDay* t) {
  int h = -1, m = -1, sec = -1;
  char extra = 0;
  if (std::sscanf(s.c_str(), "%d:%d:%d%c", &h, &m, &sec, &extra) != 3) return false;
  if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
  *t = {h, m, sec, 0};
  return true;
}

// The clock is stepped from 0 at 60 steps a second, each step's angles applied in turn (the
// wobble and the orientations depend on the whole sequence), so the cost grows with the scene
// time: an hour is about 216,000 steps, well under a second of stepping.
constexpr double kMaxSnapshotSceneTime = 3600;

bool ParseSeconds(const std::string& s, double* seconds) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || !(v >= 0) || v > kMaxSnapshotSceneTime) return false;
  *seconds = v;
  return true;
}

int Fail(const std::string& message) {
  ReportFatalError(message + "\n" + kUsage);
  return 2;
}

}  // namespace

int RunSnapshotCommand(const std::vector<std::string>& words) {
  if (words.empty() || words[0].empty() || words[0][0] == '-') return Fail("--snapshot needs a file name");
  const std::string file = words[0];
  TSnapshotOptions options;
  options.Time = {10, 10, 30, 0};
  for (size_t i = 1; i < words.size(); i += 2) {
    const std::string& option = words[i];
    if (i + 1 >= words.size()) return Fail(option + " needs a value");
    const std::string& value = words[i + 1];
    if (option == "--size") {
      long long width = 0, height = 0;
      if (!ParseSize(value, &width, &height)) return Fail("bad size '" + value + "' (WxH)");
      // Refused here, before anything is drawn, rather than by the writer after the rendering.
      if (std::string problem = PngSizeProblem(width, height); !problem.empty())
        return Fail("bad size '" + value + "': " + problem);
      options.Width = int(width), options.Height = int(height);
    } else if (option == "--time") {
      if (!ParseTime(value, &options.Time)) return Fail("bad time of day '" + value + "' (HH:MM:SS)");
    } else if (option == "--scene-time") {
      if (!ParseSeconds(value, &options.SceneTime))
        return Fail("bad scene time '" + value + "' (seconds, from 0 to " +
                    std::to_string(int(kMaxSnapshotSceneTime)) + ")");
    } else if (option == "--samples") {
      const std::optional<int> samples = ParseSamples(value);
      if (!samples) return Fail(BadSamplesMessage(option, value));
      options.Samples = *samples;
    } else {
      return Fail("unknown option '" + option + "'");
    }
  }

  InstallFontMatcher();
  TSnapshot snapshot;
  if (std::string error = RenderClockSnapshot(options, &snapshot); !error.empty())
    return ReportFatalError("cannot render the snapshot: " + error), 1;
  std::string error;
  if (!WritePng(file, snapshot.Width, snapshot.Height, snapshot.RGBA, &error))
    return ReportFatalError(error), 1;
  return 0;
}
