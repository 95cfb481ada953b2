// The earth sky dome: settings, tessellation and drawing with client-side arrays.
#include "SkyDome.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "RenderContext.h"

namespace {

// Bounds that keep a mistyped setting from asking for absurd amounts of memory.
constexpr int kMinSlices = 3, kMaxSlices = 1024;
constexpr int kMinStacks = 1, kMaxStacks = 512;
constexpr double kRadiusOfFarPlane = 0.95;  // dome radius as a share of the far-plane distance

}  // namespace

TGLEarthSkyDome::~TGLEarthSkyDome() = default;  // no GL objects to release

void TGLEarthSkyDome::SetSunElevation(float degrees) {
  if (std::isnan(degrees)) return;
  const float clamped = std::clamp(degrees, -90.0f, 90.0f);
  if (clamped == sunElevation_) return;
  sunElevation_ = clamped;
  RecomputeColors();
}

void TGLEarthSkyDome::SetTurbidity(float value) {
  if (std::isnan(value)) return;
  const float clamped = std::clamp(value, 1.0f, 120.0f);
  if (clamped == turbidity_) return;
  turbidity_ = clamped;
  RecomputeColors();
}

TSkyPalette TGLEarthSkyDome::Palette() const {
  return {SunZenithColor, SunDawnColor, HazeColor, SkyColor, NightColor, DeepColor};
}

void TGLEarthSkyDome::RecomputeColors() {
  model_ = TSkyColorModel(Palette(), sunElevation_, turbidity_);
  modelReady_ = true;
  ++colorComputations_;
  if (!directions_.empty()) FillColors();
}

TColorVector TGLEarthSkyDome::ColorAt(const TVector3d& direction) const {
  if (modelReady_) return model_.ColorAt(direction);
  return TSkyColorModel(Palette(), sunElevation_, turbidity_).ColorAt(direction);
}

void TGLEarthSkyDome::EnsureTessellation() {
  const int slices = std::clamp(Slices, kMinSlices, kMaxSlices);
  const int stacks = std::clamp(Stacks, kMinStacks, kMaxStacks);
  if (slices == builtSlices_ && stacks == builtStacks_) return;

  // Rings from the nadir up: a coarser lower cap, then the horizon and Stacks rings above it.
  // The rings at the poles hold Slices copies of the pole, which keeps the indexing uniform.
  const int lowerRings = std::max(2, (stacks + 1) / 2);
  ringElevations_.clear();
  for (int j = lowerRings; j >= 1; --j) ringElevations_.push_back(-90.0 * j / lowerRings);
  for (int i = 0; i <= stacks; ++i) ringElevations_.push_back(90.0 * i / stacks);
  const int rings = int(ringElevations_.size());

  directions_.resize(size_t(rings) * size_t(slices) * 3);
  colors_.resize(directions_.size());
  float* d = directions_.data();
  for (int k = 0; k < rings; ++k) {
    const double e = DegToRad(ringElevations_[size_t(k)]);
    const double ce = std::cos(e), se = std::sin(e);
    for (int j = 0; j < slices; ++j) {
      const double a = 2 * kPi * j / slices;
      *d++ = float(ce * std::cos(a));
      *d++ = float(ce * std::sin(a));
      *d++ = float(se);
    }
  }

  // Two triangles per quad, wound counter-clockwise as seen from inside the sphere; the
  // triangles that would collapse onto a pole are left out.
  indices_.clear();
  for (int k = 0; k + 1 < rings; ++k) {
    for (int j = 0; j < slices; ++j) {
      const unsigned lowA = unsigned(k * slices + j);
      const unsigned lowB = unsigned(k * slices + (j + 1) % slices);
      const unsigned highA = lowA + unsigned(slices), highB = lowB + unsigned(slices);
      if (k > 0) indices_.insert(indices_.end(), {lowA, highA, lowB});
      if (k + 2 < rings) indices_.insert(indices_.end(), {lowB, highA, highB});
    }
  }

  builtSlices_ = slices;
  builtStacks_ = stacks;
  FillColors();
}

void TGLEarthSkyDome::FillColors() {
  const int rings = int(ringElevations_.size());
  const int slices = builtSlices_;
  const TVector3d sun = model_.SunDirection();
  const float* d = directions_.data();
  float* c = colors_.data();
  for (int k = 0; k < rings; ++k) {
    const TSkyColorModel::TRingTerms ring = model_.Ring(ringElevations_[size_t(k)]);
    for (int j = 0; j < slices; ++j, d += 3) {
      const TColorVector color = model_.Shade(ring, d[0] * sun.X + d[1] * sun.Y + d[2] * sun.Z);
      *c++ = color.R;
      *c++ = color.G;
      *c++ = color.B;
    }
  }
}

void TGLEarthSkyDome::RenderDome(TRenderContext& rc) {
  const double radius = kRadiusOfFarPlane * rc.zFar;
  if (!(radius > 0) || !std::isfinite(radius)) return;
  if (!modelReady_) RecomputeColors();
  EnsureTessellation();

  // GL_CURRENT_BIT too: drawing with a colour array leaves the current colour undefined.
  glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_TRANSFORM_BIT |
               GL_CURRENT_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glShadeModel(GL_SMOOTH);

  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glScaled(radius, radius, radius);  // the vertices are unit directions

  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_INDEX_ARRAY);
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, directions_.data());
  glColorPointer(3, GL_FLOAT, 0, colors_.data());
  glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_INT, indices_.data());

  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
}
