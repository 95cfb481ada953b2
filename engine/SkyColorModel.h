// Colours of an earth sky from the sun's position and the air's haze.
//
// Directions are in the dome's frame: zenith +Z, the sun at azimuth 0, i.e. at
// (cos s, 0, sin s) for a sun elevation of s degrees. Angles are in degrees throughout.
// Colour effects, all continuous in the direction and in the sun's elevation:
//  - above the horizon the haze colour gives way to the sky colour with elevation;
//  - a glow in the sun's colour surrounds the sun and fades with angular distance from it;
//    with the sun low, the haze on the sun's side of the horizon takes the sun's colour too;
//  - the sun's colour is the zenith colour with the sun high, the dawn colour near the horizon
//    and a red made from the dawn colour below it;
//  - below the horizon the haze shades to the deep colour at the nadir, and the sun's glow shows
//    only through the haze band just under the horizon;
//  - as the sun sinks, everything darkens towards the night colour, which it reaches when the
//    sun is kNightSunElevation below the horizon (the sun's glow is gone by then too).
#pragma once

#include "SceneObjects.h"
#include "VectorGeometry.h"

struct TSkyPalette {
  TColorVector sunZenith, sunDawn, haze, sky, night, deep;
};

class TSkyColorModel {
 public:
  // At this sun elevation and below, the whole dome has the night colour.
  static constexpr double kNightSunElevation = -29;

  TSkyColorModel() = default;
  // sunElevation in -90..90 degrees, turbidity in 1..120 (callers clamp).
  TSkyColorModel(const TSkyPalette& palette, double sunElevation, double turbidity);

  // Colour in a direction of the dome's frame; need not be unit length (a zero vector counts
  // as a direction on the horizon). The alpha is always 1.
  TColorVector ColorAt(const TVector3d& direction) const;

  // Terms that depend on the elevation only, worked out once per ring of vertices.
  struct TRingTerms {
    float baseR, baseG, baseB;  // haze/sky/deep mix before the sun's tint and darkening
    float horizonTint;          // how much of the sun-side haze tint applies at this elevation
    float glowVisibility;       // 1 above the horizon; below it the ground hides the glow
  };
  TRingTerms Ring(double elevationDegrees) const;
  // Colour of a vertex of a ring, given the cosine of its angular distance from the sun.
  TColorVector Shade(const TRingTerms& ring, double cosToSun) const;

  // The sun's current colour and the factors it sets, for tests and for the glow.
  const TColorVector& SunColor() const { return sun_; }
  // 1 in full daylight, 0 at night: how far sky, haze and deep colours are from night.
  double Daylight() const { return daylight_; }
  TVector3d SunDirection() const { return sunDirection_; }
  // Angular widths in degrees of the haze band and of the sun's glow (1/e fall-off).
  double HazeWidth() const { return hazeWidth_; }
  double GlowWidth() const { return glowWidth_; }

 private:
  TSkyPalette palette_{};
  TColorVector sun_{1, 1, 1, 1};
  TVector3d sunDirection_{0, 0, 1};
  double daylight_ = 1, glowStrength_ = 1, sunsetTint_ = 0;
  double hazeWidth_ = 12, glowWidth_ = 8;
};
