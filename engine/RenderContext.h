// What drawing code may reach while a frame is being drawn.
#pragma once

#include "VectorGeometry.h"

class TGlyphCache;
class TGLCamera;

struct TRenderContext {
  TGlyphCache* glyphs = nullptr;   // shared extruded glyph sets of this GL context
  const TGLCamera* camera = nullptr;
  TVector3d cameraPosition;        // the camera's world position
  double zNear = 1, zFar = 100;    // the projection's clip planes
};
