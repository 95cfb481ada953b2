// The earth sky dome: a sphere centred on the camera, coloured from the sun's position.
//
// In the dome's own frame the zenith is +Z and the sun lies at azimuth 0, at SunElevation degrees
// above the horizon. The dome is drawn first, without lighting, depth test or depth writes.
#pragma once

#include <vector>

#include "SceneObjects.h"
#include "SkyColorModel.h"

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

  // How many times the colours have been worked out for new settings (for tests and
  // benchmarks). Refilling the colours of a rebuilt tessellation does not count.
  int ColorComputations() const { return colorComputations_; }
  // Works the colours out now (after loading, or when a setting other than the sun changed,
  // e.g. one of the palette colours above). Slices and Stacks are taken up at the next draw.
  void RecomputeColors();
  // Colour of the sky in a direction of the dome's own frame, as last worked out (from the
  // current settings if never). The alpha is 1.
  TColorVector ColorAt(const TVector3d& direction) const;

  // Drawn by the renderer before everything else. The modelview must already hold
  // view x translate(camera position) x the dome's rotation; the dome is a sphere of radius
  // 0.95 x rc.zFar around the local origin. Leaves the GL state as it found it. Creates no GL
  // objects (client-side arrays; no buffer object may be bound), so there is nothing to release.
  // Slices and Stacks are held to 3..1024 and 1..512.
  void RenderDome(TRenderContext& rc);

  // Vertex count of the current tessellation (0 before the first draw), for tests.
  int VertexCount() const { return int(directions_.size() / 3); }

 private:
  TSkyPalette Palette() const;
  // Rebuilds the vertex arrays when Slices or Stacks changed since the last build.
  void EnsureTessellation();
  void FillColors();

  float sunElevation_ = 75, turbidity_ = 15;
  int colorComputations_ = 0;
  bool modelReady_ = false;
  TSkyColorModel model_;
  // Unit directions in the dome's frame (x, y, z per vertex), their RGB colours, and the
  // triangles' vertex indices. Sized when the tessellation is built, refilled in place after.
  std::vector<float> directions_, colors_;
  std::vector<unsigned> indices_;
  std::vector<double> ringElevations_;  // degrees, from the nadir up; Slices vertices per ring
  int builtSlices_ = 0, builtStacks_ = 0;
};
