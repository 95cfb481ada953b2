// The earth sky dome: a sphere centred on the camera, coloured from the sun's position.
//
// In the dome's own frame the zenith is +Z and the sun lies at azimuth 0, at SunElevation degrees
// above the horizon. The dome is drawn first, without lighting, depth test or depth writes.
#pragma once

#include <vector>

#include "SceneObjects.h"

class TGLEarthSkyDome : public TGLBaseSceneObject {
 public:
  using TGLBaseSceneObject::TGLBaseSceneObject;
  ~TGLEarthSkyDome() override;
  const char* ClassName() const override { return "TGLEarthSkyDome"; }

  // Clamped to -90..90; the colours are recomputed only when the value changes.
  float SunElevation() const { return sunElevation_; }
  void SetSunElevation(float degrees);
  // Clamped to 1..120; the higher, the wider the haze along the horizon and the sun's glow.
  float Turbidity() const { return turbidity_; }
  void SetTurbidity(float value);
  int Slices = 24, Stacks = 48;

  // The pack's default palette.
  TColorVector SunZenithColor{1, 1, 1, 1};
  TColorVector SunDawnColor{1, 0.5f, 0, 0};
  TColorVector HazeColor{0.9f, 0.95f, 1, 0};
  TColorVector SkyColor{0.45f, 0.6f, 0.9f, 0};
  TColorVector NightColor{0, 0, 0, 0};
  TColorVector DeepColor{0, 0.2f, 0.4f, 0};

  // How many times the colours have been worked out (for tests and benchmarks).
  int ColorComputations() const { return colorComputations_; }
  // Works the colours out now (after loading, or when a setting other than the sun changed).
  void RecomputeColors();
  // Colour of the sky in a direction of the dome's own frame (unit vector), for the current sun.
  TColorVector ColorAt(const TVector3d& direction) const;

  // Drawn by the renderer before everything else, centred on the camera.
  void RenderDome(TRenderContext& rc, const TMatrix4d& orientation);

 private:
  float sunElevation_ = 75, turbidity_ = 15;
  int colorComputations_ = 0;
  std::vector<float> vertices_, colors_;  // tessellation and its colours
  int builtSlices_ = 0, builtStacks_ = 0;
  unsigned displayList_ = 0;
  bool colorsDirty_ = true;
};
