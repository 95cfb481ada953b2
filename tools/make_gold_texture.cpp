// Generates the clock's gold texture: abstract folds and tubes of glossy liquid gold on black,
// 176 x 220 pixels, written as a baseline colour JPEG. The clock reflects it through sphere
// mapping, so the middle of the picture (what a surface facing the viewer shows) is kept gold.
//
// The surface is a height field in pixel units: folded sheets where a smooth random wave field
// rises above a threshold, melted together with tubes of round cross-section that follow the
// contour lines of another such field. Its normals pick a colour on a gold ramp by how squarely
// they face the viewer, plus sharp highlights from two lights and a soft sky reflection. Where the
// height is zero the picture is black. Deterministic: a fixed seed, no clock, no input.
//
// Usage: make_gold_texture OUTPUT.jpg
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "JpegImage.h"

namespace {

constexpr int kWidth = 176, kHeight = 220;
constexpr int kSupersample = 4;  // samples per pixel side, averaged for smooth edges
constexpr int kQuality = 92;
constexpr double kPi = 3.14159265358979323846;

// splitmix64: a small fixed-seed generator, so every run draws the same picture.
class TRandom {
 public:
  explicit TRandom(std::uint64_t seed) : state_(seed) {}
  double Uniform(double low, double high) {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return low + (high - low) * double(z >> 11) / double(1ull << 53);
  }

 private:
  std::uint64_t state_;
};

struct TVec3 {
  double x, y, z;
};
TVec3 operator+(TVec3 a, TVec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TVec3 operator*(double s, TVec3 a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(TVec3 a, TVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
TVec3 Normalize(TVec3 a) { return (1.0 / std::sqrt(Dot(a, a))) * a; }

double Smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// A smooth random field: a sum of plane waves of random direction, wavelength and phase, seen
// through a gentle wave warp so that the contour lines wind like poured liquid.
class TWaveField {
 public:
  TWaveField(TRandom& random, int waves, double minWavelength, double maxWavelength, double warp) : warp_(warp) {
    for (int i = 0; i < waves; ++i) {
      const double angle = random.Uniform(0, kPi);
      const double k = 2 * kPi / random.Uniform(minWavelength, maxWavelength);
      waves_.push_back({k * std::cos(angle), k * std::sin(angle), random.Uniform(0, 2 * kPi), random.Uniform(0.6, 1.0)});
    }
    for (auto& w : warpWaves_) {
      const double angle = random.Uniform(0, 2 * kPi);
      const double k = 2 * kPi / random.Uniform(90, 160);
      w = {k * std::cos(angle), k * std::sin(angle), random.Uniform(0, 2 * kPi), 1};
    }
  }
  double operator()(double x, double y) const {
    const double wx = x + warp_ * std::sin(warpWaves_[0].kx * x + warpWaves_[0].ky * y + warpWaves_[0].phase);
    const double wy = y + warp_ * std::sin(warpWaves_[1].kx * x + warpWaves_[1].ky * y + warpWaves_[1].phase);
    double sum = 0, norm = 0;
    for (const Wave& w : waves_) {
      sum += w.amplitude * std::sin(w.kx * wx + w.ky * wy + w.phase);
      norm += w.amplitude;
    }
    return sum / norm;
  }

 private:
  struct Wave {
    double kx, ky, phase, amplitude;
  };
  std::vector<Wave> waves_;
  std::array<Wave, 2> warpWaves_;
  double warp_;
};

// Tubes along the zero contour of a field: the distance to the contour is |f| / |grad f|, and a
// round cross-section of the given radius gives the height sqrt(r^2 - d^2).
class TTubes {
 public:
  TTubes(TRandom& random, int waves, double minWavelength, double maxWavelength, double radius)
      : field_(random, waves, minWavelength, maxWavelength, 14), thickness_(random, 3, 120, 220, 10), radius_(radius) {}
  double Height(double x, double y) const {
    const double e = 0.5;
    const double f = field_(x, y);
    const double gx = (field_(x + e, y) - field_(x - e, y)) / (2 * e);
    const double gy = (field_(x, y + e) - field_(x, y - e)) / (2 * e);
    // The floor on the slope fills the saddles where two contour lines cross, which would
    // otherwise leave a pinhole in the joined tubes.
    const double distance = std::abs(f) / std::max(std::hypot(gx, gy), 0.02);
    const double r = radius_ * (0.75 + 0.45 * thickness_(x, y));
    return std::sqrt(std::max(0.0, r * r - distance * distance));
  }

 private:
  TWaveField field_;
  TWaveField thickness_;
  double radius_;
};

// Union of two liquid shapes with a fillet where they meet (polynomial smooth maximum). The
// fillet fades out towards height 0 so that the black between the shapes stays black.
double SmoothMax(double a, double b, double k) {
  const double top = std::max(a, b);
  const double h = std::max(k - std::abs(a - b), 0.0) / k;
  return top + h * h * k * 0.25 * Smoothstep(0, k, top);
}

// Folds: a sheet whose height follows a wave field above a threshold, with a rounded rim where
// it drops to the black. A swell in the middle keeps the centre of the picture covered, since a
// face turned to the viewer reads the picture there.
class TFolds {
 public:
  TFolds(TRandom& random, double threshold, double height)
      : field_(random, 5, 55, 100, 16), ripples_(random, 3, 22, 34, 6), threshold_(threshold), height_(height) {}
  double Height(double x, double y) const {
    const double dx = x - kWidth * 0.5, dy = y - kHeight * 0.5;
    const double swell = 0.55 * std::exp(-(dx * dx + dy * dy) / (38.0 * 38.0));
    const double above = (field_(x, y) + swell - threshold_) / (1 - threshold_);
    if (above <= 0) return 0;
    // Shallow ripples on the sheet catch the light in streaks, as a poured surface does.
    return height_ * std::sqrt(above) + 1.6 * ripples_(x, y) * Smoothstep(0, 0.3, above);
  }

 private:
  TWaveField field_, ripples_;
  double threshold_, height_;
};

class TGoldSurface {
 public:
  explicit TGoldSurface(TRandom& random) : folds_(random, 0.1, 22), tubes_(random, 5, 80, 140, 8.5) {}
  double Height(double x, double y) const { return SmoothMax(folds_.Height(x, y), tubes_.Height(x, y), 6); }

 private:
  TFolds folds_;
  TTubes tubes_;
};

// Colour by facing ratio (1: the normal points at the viewer), from dark copper at the rims
// through deep orange to golden yellow.
TVec3 GoldRamp(double facing) {
  struct Stop {
    double at;
    TVec3 colour;
  };
  static const Stop stops[] = {
      {0.00, {0.08, 0.02, 0.00}}, {0.25, {0.42, 0.12, 0.01}}, {0.50, {0.78, 0.36, 0.03}},
      {0.75, {0.93, 0.57, 0.08}}, {0.92, {1.00, 0.74, 0.18}}, {1.00, {1.00, 0.80, 0.26}},
  };
  for (size_t i = 1; i < std::size(stops); ++i)
    if (facing <= stops[i].at) {
      const double t = (facing - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
      return (1 - t) * stops[i - 1].colour + t * stops[i].colour;
    }
  return stops[std::size(stops) - 1].colour;
}

// Shades one sample; image axes: x right, y down, z towards the viewer.
TVec3 Shade(const TGoldSurface& surface, double x, double y) {
  const double h = surface.Height(x, y);
  if (h <= 0) return {0, 0, 0};
  const double e = 0.35;
  const double hx = (surface.Height(x + e, y) - surface.Height(x - e, y)) / (2 * e);
  const double hy = (surface.Height(x, y + e) - surface.Height(x, y - e)) / (2 * e);
  const TVec3 n = Normalize({-hx, -hy, 1});
  const TVec3 view{0, 0, 1};

  // Reflection of a soft sky above and a dark floor below.
  const TVec3 r = (2 * n.z) * n + -1.0 * view;
  const double sky = Smoothstep(-0.5, 0.6, -r.y);
  TVec3 colour = (0.55 + 0.5 * sky) * GoldRamp(n.z);

  const TVec3 key = Normalize({-0.45, -0.6, 0.75}), fill = Normalize({0.6, 0.35, 0.8});
  const double keySpec = std::pow(std::max(0.0, Dot(n, Normalize(key + view))), 90);
  const double fillSpec = std::pow(std::max(0.0, Dot(n, Normalize(fill + view))), 40);
  const double sheen = std::pow(std::max(0.0, Dot(n, Normalize(key + view))), 10);
  colour = colour + (1.3 * keySpec + 0.55 * fillSpec) * TVec3{1.0, 0.97, 0.86} + (0.25 * sheen) * TVec3{1.0, 0.75, 0.25};
  // A thin dark lip where the liquid meets the black.
  return Smoothstep(0.0, 2.0, h) * colour;
}

std::vector<std::uint8_t> RenderPicture() {
  TRandom random(0x601D5EEDull);
  const TGoldSurface surface(random);
  std::vector<std::uint8_t> pixels(size_t(kWidth) * kHeight * 3);
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px) {
      TVec3 sum{0, 0, 0};
      for (int sy = 0; sy < kSupersample; ++sy)
        for (int sx = 0; sx < kSupersample; ++sx)
          sum = sum + Shade(surface, px + (sx + 0.5) / kSupersample, py + (sy + 0.5) / kSupersample);
      const double scale = 255.0 / (kSupersample * kSupersample);
      std::uint8_t* out = &pixels[(size_t(py) * kWidth + px) * 3];
      out[0] = std::uint8_t(std::clamp(std::lround(sum.x * scale), 0L, 255L));
      out[1] = std::uint8_t(std::clamp(std::lround(sum.y * scale), 0L, 255L));
      out[2] = std::uint8_t(std::clamp(std::lround(sum.z * scale), 0L, 255L));
    }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s OUTPUT.jpg\n", argv[0]);
    return 2;
  }
  const std::vector<std::uint8_t> pixels = RenderPicture();
  const std::string jpeg = EncodeJpeg(pixels.data(), kWidth, kHeight, 3, kQuality);
  std::ofstream out(argv[1], std::ios::binary);
  if (jpeg.empty() || !out.write(jpeg.data(), std::streamsize(jpeg.size())) || !out.flush()) {
    std::fprintf(stderr, "Could not write '%s'\n", argv[1]);
    return 1;
  }
  return 0;
}
