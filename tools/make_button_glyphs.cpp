// Generates the settings dialog's button picture: cancel16.png, a red X on a transparent
// ground, 16 x 16 pixels. The strokes are drawn as two thick diagonal segments with a darker rim,
// sampled 8 x 8 times a pixel for smooth edges. Deterministic.
//
// Usage: make_button_glyphs OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "PngFile.h"
#include "PngWriter.h"

namespace {

constexpr int kSize = 16;
constexpr int kSupersample = 8;
constexpr double kInset = 3.5;        // pixels from the edge to the end points of the strokes
constexpr double kHalfWidth = 1.6;    // half the stroke width, in pixels
constexpr double kRimWidth = 0.7;     // the darker edge inside the stroke

// Distance from point p to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

std::vector<std::uint8_t> DrawCancelCross() {
  const double lo = kInset, hi = kSize - kInset;
  std::vector<std::uint8_t> rgba(kSize * kSize * 4, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      double cover = 0, rim = 0;
      for (int sy = 0; sy < kSupersample; ++sy)
        for (int sx = 0; sx < kSupersample; ++sx) {
          const double px = x + (sx + 0.5) / kSupersample, py = y + (sy + 0.5) / kSupersample;
          const double d = std::min(SegmentDistance(px, py, lo, lo, hi, hi), SegmentDistance(px, py, hi, lo, lo, hi));
          if (d > kHalfWidth) continue;
          cover += 1;
          if (d > kHalfWidth - kRimWidth) rim += 1;
        }
      if (cover == 0) continue;
      const double rimShare = rim / cover;  // dark red at the rim, bright red inside
      std::uint8_t* p = &rgba[(y * kSize + x) * 4];
      p[0] = std::uint8_t(std::lround(230 - 100 * rimShare));
      p[1] = std::uint8_t(std::lround(20 - 20 * rimShare));
      p[2] = std::uint8_t(std::lround(20 - 20 * rimShare));
      p[3] = std::uint8_t(std::lround(255 * cover / (kSupersample * kSupersample)));
    }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/cancel16.png";
  std::string error;
  if (!WritePng(path, kSize, kSize, DrawCancelCross(), &error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  std::printf("wrote %s\n", path.c_str());
  return 0;
}
