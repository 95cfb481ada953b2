// The sky's colour model: haze band, sun glow, sun colour and the day/night fade.
#include "SkyColorModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Sun elevations (degrees) that shape the day.
constexpr double kFullDaySunElevation = 25;   // sky at its full daylight colours from here up
constexpr double kWhiteSunElevation = 25;     // sun colour fully the zenith colour from here up
constexpr double kRedSunDepth = 10;           // below the horizon by this much, the sun is red
constexpr double kGlowFullSunElevation = -5;  // glow at full strength from here up
constexpr double kSunsetTintRange = 20;       // the horizon tint fades as |elevation| grows to this

// Band widths (degrees, 1/e fall-off) at the default turbidity; they grow with sqrt(turbidity).
constexpr double kReferenceTurbidity = 15;
constexpr double kHazeWidthAtReference = 12;
constexpr double kGlowWidthAtReference = 8;
// The broad aureole around the sun is this much wider than the glow's core, and this weak.
constexpr double kAureoleWidthFactor = 3;
constexpr double kAureoleWeight = 0.3;
constexpr double kSunsetTintWeight = 0.7;
// Red of a sun below the horizon: the dawn colour with its green and blue cut down to this.
constexpr float kRedSunGreenBlue = 0.2f;

double SmoothStep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

TColorVector Mix(const TColorVector& a, const TColorVector& b, double t) {
  const float f = float(t);
  return {a.R + (b.R - a.R) * f, a.G + (b.G - a.G) * f, a.B + (b.B - a.B) * f, 1};
}

TColorVector SunColorFor(const TSkyPalette& p, double sunElevation) {
  if (sunElevation >= 0)
    return Mix(p.sunDawn, p.sunZenith, SmoothStep(0, kWhiteSunElevation, sunElevation));
  const TColorVector red{p.sunDawn.R, p.sunDawn.G * kRedSunGreenBlue,
                         p.sunDawn.B * kRedSunGreenBlue, 1};
  return Mix(p.sunDawn, red, SmoothStep(0, kRedSunDepth, -sunElevation));
}

}  // namespace

TSkyColorModel::TSkyColorModel(const TSkyPalette& palette, double sunElevation, double turbidity)
    : palette_(palette) {
  const double s = DegToRad(sunElevation);
  sunDirection_ = {std::cos(s), 0, std::sin(s)};
  sun_ = SunColorFor(palette, sunElevation);
  daylight_ = SmoothStep(kNightSunElevation, kFullDaySunElevation, sunElevation);
  glowStrength_ = SmoothStep(kNightSunElevation, kGlowFullSunElevation, sunElevation);
  sunsetTint_ = 1 - SmoothStep(0, kSunsetTintRange, std::abs(sunElevation));
  const double widen = std::sqrt(std::max(turbidity, 1.0) / kReferenceTurbidity);
  hazeWidth_ = kHazeWidthAtReference * widen;
  glowWidth_ = kGlowWidthAtReference * widen;
}

TSkyColorModel::TRingTerms TSkyColorModel::Ring(double elevationDegrees) const {
  const auto& p = palette_;
  TColorVector base;
  double haze;  // 1 on the horizon, falling off above and below it
  double glowVisibility = 1;
  if (elevationDegrees >= 0) {
    haze = std::exp(-elevationDegrees / hazeWidth_);
    base = Mix(p.sky, p.haze, haze);
  } else {
    // Mirrors the haze band below the horizon, normalised to reach the deep colour exactly at
    // the nadir.
    const double depth = std::min(-elevationDegrees, 90.0);
    const double toDeep = (1 - std::exp(-depth / hazeWidth_)) / (1 - std::exp(-90 / hazeWidth_));
    haze = 1 - toDeep;
    base = Mix(p.haze, p.deep, toDeep);
    glowVisibility = haze * haze * haze;  // fades within a third of the haze band
  }
  return {base.R, base.G, base.B, float(haze), float(glowVisibility)};
}

TColorVector TSkyColorModel::Shade(const TRingTerms& ring, double cosToSun) const {
  const TColorVector base{ring.baseR, ring.baseG, ring.baseB, 1};
  // Deep and night fade alike, so the cap below the horizon goes black at night as well.
  const TColorVector lit = Mix(palette_.night, base, daylight_);
  if (glowStrength_ <= 0) return lit;

  const double angle = RadToDeg(std::acos(std::clamp(cosToSun, -1.0, 1.0)));
  const double forward = (1 + cosToSun) / 2;
  const double aroundSun = std::exp(-angle / glowWidth_) +
                           kAureoleWeight * std::exp(-angle / (glowWidth_ * kAureoleWidthFactor));
  const double alongHorizon =
      kSunsetTintWeight * sunsetTint_ * ring.horizonTint * forward * forward * forward;
  const double glow = std::min(ring.glowVisibility * aroundSun + alongHorizon, 1.0) * glowStrength_;
  return Mix(lit, sun_, glow);
}

TColorVector TSkyColorModel::ColorAt(const TVector3d& direction) const {
  TVector3d d = Normalized(direction);
  const double elevation = RadToDeg(std::asin(std::clamp(d.Z, -1.0, 1.0)));
  return Shade(Ring(elevation), Dot(d, sunDirection_));
}
