// Render benchmark: the clock scene drawn offscreen (EGL, no window) frame by frame.
//
//   bench_render [--frames N] [--samples N,N...] [--snapshot DIR]
//
// For each view size (one 1920 x 1080 monitor, one 1280 x 720, and two monitors side by side:
// 1920 x 1080 and 1280 x 1024, a whole clock on each) and each sample count (default 0 and 4: edges hard, then smooth) it creates the real clock window in run mode without a display (scene load
// and the clock's start-up: title, font, hands, numerals), then steps its cadencer with a fake
// counter that advances exactly 1/60 s a frame and draws. It prints start-up costs (scene load; the first
// frame, which prepares the texture and builds the glyph sets) and, over the remaining frames,
// median and 95th-percentile times of the scene update (cadencer step with every progress
// handler) and of the drawing (Render followed by glFinish). --snapshot writes each size's last
// frame as a PNG into DIR for a look.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ClockSnapshot.h"
#include "Fonts.h"
#include "PngFile.h"
#include "PngWriter.h"
#include "Unit1.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;  // the fake clock's step

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Milliseconds at the given fraction (0.5 = median) of the sorted samples.
double PercentileMs(std::vector<double> seconds, double fraction) {
  if (seconds.empty()) return 0;
  std::sort(seconds.begin(), seconds.end());
  const size_t rank = size_t(std::ceil(fraction * double(seconds.size())));
  return seconds[std::clamp<size_t>(rank, 1, seconds.size()) - 1] * 1000;
}

// --- One view size ---------------------------------------------------------------------------

struct TRunResult {
  int width = 0, height = 0;
  int monitors = 1;
  int samplesAsked = 0, samples = 0;  // a pixel: asked for, and drawn with
  std::string renderer;  // GL_RENDERER and GL_VERSION of the context
  double loadSeconds = 0, firstUpdateSeconds = 0, firstDrawSeconds = 0;
  std::vector<double> updateSeconds, drawSeconds;
};

bool RunSize(int width, int height, const std::vector<TRect>& monitors, int samples, int frames,
             const std::string& snapshotDir, TRunResult* result, std::string* error) {
  result->width = width;
  result->height = height;
  result->monitors = monitors.empty() ? 1 : int(monitors.size());
  result->samplesAsked = samples;

  // The real clock window in run mode: scene load and the clock's start-up.
  auto start = std::chrono::steady_clock::now();
  TOffscreenClock clock(width, height, TTimeOfDay{10, 10, 30, 0}, monitors, samples);
  result->loadSeconds = SecondsSince(start);
  if (!clock.Error().empty()) {
    *error = clock.Error();
    return false;
  }
  result->samples = clock.Samples();
  result->renderer = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", OpenGL " +
                     reinterpret_cast<const char*>(glGetString(GL_VERSION));

  result->updateSeconds.reserve(size_t(frames));
  result->drawSeconds.reserve(size_t(frames));
  for (int frame = 0; frame <= frames; ++frame) {
    start = std::chrono::steady_clock::now();
    clock.StepAt((frame + 1) * kFrameSeconds);
    const double update = SecondsSince(start);
    start = std::chrono::steady_clock::now();
    clock.Render();
    glFinish();
    const double draw = SecondsSince(start);
    // The first frame pays for the texture and the glyph sets; it is reported on its own.
    if (frame == 0) {
      result->firstUpdateSeconds = update;
      result->firstDrawSeconds = draw;
    } else {
      result->updateSeconds.push_back(update);
      result->drawSeconds.push_back(draw);
    }
  }
  for (const std::string& message : clock.Form().GLMaterialLibrary1.Errors)
    std::fprintf(stderr, "bench_render: material: %s\n", message.c_str());
  if (GLenum glError = glGetError(); glError != GL_NO_ERROR)
    std::fprintf(stderr, "bench_render: GL error 0x%04X after %dx%d frames\n", glError, width, height);

  if (!snapshotDir.empty()) {
    const std::string path =
        (std::filesystem::path(snapshotDir) / ("bench-" + std::to_string(width) + "x" + std::to_string(height) + "-" + std::to_string(samples) +
                                     "samples.png"))
            .string();
    std::string pngError;
    if (!WritePng(path, width, height, clock.Read().RGBA, &pngError))
      std::fprintf(stderr, "bench_render: %s\n", pngError.c_str());
    else
      std::printf("snapshot: %s\n", path.c_str());
  }
  return true;
}

// "1920x1080", or "3200x1080/2" for a picture over two monitors.
std::string SizeText(const TRunResult& r) {
  const std::string size = std::to_string(r.width) + "x" + std::to_string(r.height);
  return r.monitors > 1 ? size + "/" + std::to_string(r.monitors) : size;
}

// "4", or "8->4" when the renderer gave fewer than asked.
std::string SamplesText(const TRunResult& r) {
  if (r.samples == r.samplesAsked) return std::to_string(r.samples);
  return std::to_string(r.samplesAsked) + "->" + std::to_string(r.samples);
}

void PrintTable(const std::vector<TRunResult>& results, int frames) {
  std::printf("\nStart-up (ms)\n");
  std::printf("%-13s %8s %12s %14s %26s\n", "size/monitors", "samples", "window load", "first update",
              "first draw (texture+glyphs)");
  for (const TRunResult& r : results)
    std::printf("%-13s %8s %12.2f %14.2f %26.2f\n", SizeText(r).c_str(), SamplesText(r).c_str(), r.loadSeconds * 1000,
                r.firstUpdateSeconds * 1000, r.firstDrawSeconds * 1000);

  std::printf("\nPer frame over %d frames after the first (ms)\n", frames);
  std::printf("%-13s %8s %12s %12s %12s %12s %12s\n", "size/monitors", "samples", "update p50", "update p95", "draw p50", "draw p95",
              "frames/s");
  for (const TRunResult& r : results) {
    std::vector<double> total(r.updateSeconds.size());
    for (size_t i = 0; i < total.size(); ++i) total[i] = r.updateSeconds[i] + r.drawSeconds[i];
    const double medianTotalMs = PercentileMs(total, 0.5);
    std::printf("%-13s %8s %12.3f %12.3f %12.2f %12.2f %12.1f\n", SizeText(r).c_str(), SamplesText(r).c_str(),
                PercentileMs(r.updateSeconds, 0.5), PercentileMs(r.updateSeconds, 0.95),
                PercentileMs(r.drawSeconds, 0.5), PercentileMs(r.drawSeconds, 0.95),
                medianTotalMs > 0 ? 1000 / medianTotalMs : 0.0);
  }
}

int Usage(const char* message) {
  std::fprintf(stderr, "bench_render: %s\nusage: bench_render [--frames N] [--samples N,N...] [--snapshot DIR]\n", message);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  std::vector<int> sampleCounts = {0, 4};
  std::string snapshotDir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || value < 1 || value > 1000000) return Usage("--frames wants a whole number from 1 to 1000000");
      frames = int(value);
    } else if (arg == "--samples" && i + 1 < argc) {
      sampleCounts.clear();
      for (const char* p = argv[++i];; ++p) {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (end == p || value < 0 || value > 64 || (*end != ',' && *end != '\0'))
          return Usage("--samples wants whole numbers from 0 to 64, with commas between");
        sampleCounts.push_back(int(value));
        p = end;
        if (*p == '\0') break;
      }
    } else if (arg == "--snapshot" && i + 1 < argc) {
      snapshotDir = argv[++i];
    } else {
      return Usage(("unknown or incomplete option: " + arg).c_str());
    }
  }

  // A private, empty settings folder: the clock reads (and would create) the settings key.
  const auto settings = std::filesystem::temp_directory_path() / "zindleclock-bench";
#ifndef _WIN32  // on Windows the settings are in the registry (under Wine: the build's own prefix)
  setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
#endif
  InstallFontMatcher();
  std::vector<TRunResult> results;
  struct TView {
    int width, height;
    std::vector<TRect> monitors;  // none: one monitor
  };
  const TView views[] = {{1920, 1080, {}}, {1280, 720, {}}, {3200, 1080, {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}}};
  for (const auto& [width, height, monitors] : views)
    for (int samples : sampleCounts) {
      TRunResult result;
      std::string error;
      if (!RunSize(width, height, monitors, samples, frames, snapshotDir, &result, &error)) {
        std::fprintf(stderr, "bench_render: %dx%d, %d samples: %s\n", width, height, samples, error.c_str());
        return 1;
      }
      results.push_back(std::move(result));
    }
  std::printf("renderer: %s\n", results.front().renderer.c_str());
  PrintTable(results, frames);
  std::filesystem::remove_all(settings);
  return 0;
}
