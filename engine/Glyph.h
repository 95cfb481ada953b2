// One glyph of an extruded glyph set: its flattened outline and its solid mesh.
//
// Units: the font's em square is 1; x runs along the baseline, y up. The mesh is a triangle list
// (three vertices a triangle), counter-clockwise seen from outside: the front face lies in
// z = 0 facing +Z, the back face in z = -extrusion facing -Z, the side walls face outwards.
#pragma once

#include <cstddef>
#include <vector>

#include "VectorGeometry.h"

struct TPoint2d {
  double X = 0, Y = 0;
};

// A closed polygon; the last point joins the first. Orientation as the font stores it.
using TContour = std::vector<TPoint2d>;

struct TTriangleMesh {
  std::vector<TVector3f> Positions;
  std::vector<TVector3f> Normals;  // one per position
  std::size_t TriangleCount() const { return Positions.size() / 3; }
  bool Empty() const { return Positions.empty(); }
};

struct TGlyph {
  unsigned Index = 0;  // glyph index in its face
  double Advance = 0;  // pen advance along +X, as the face's metrics give it
  // Ink box; all 0 for a glyph without outline (a space).
  double Left = 0, Right = 0, Bottom = 0, Top = 0;
  std::vector<TContour> Contours;  // filled by the nonzero winding rule
  TTriangleMesh Front, Back, Sides;
  unsigned List = 0;  // GL display list; 0 until first drawn

  bool HasInk() const { return !Front.Empty(); }
};
