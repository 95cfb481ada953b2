#include "GlyphTessellator.h"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>
#include <memory>

// Windows' glu.h names neither the callbacks' calling convention nor their type (Mesa's calls
// them GLAPIENTRY and _GLUfuncptr).
#ifndef GLAPIENTRY
#define GLAPIENTRY APIENTRY
#endif

namespace {

using TTessCallback = void(GLAPIENTRY*)();

using TVertex = std::array<double, 3>;

// State shared with the GLU tessellator's callbacks while one glyph's front face is built.
struct TFrontBuilder {
  std::deque<TVertex> vertices;       // outline points and points made at crossings; stable
  std::vector<const double*> output;  // three per triangle
  bool failed = false;
};

void GLAPIENTRY OnBegin(GLenum, void*) {}
void GLAPIENTRY OnEnd(void*) {}
// Registering an edge-flag callback makes GLU deliver separate triangles, never fans or strips.
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY OnVertex(void* vertex, void* user) {
  static_cast<TFrontBuilder*>(user)->output.push_back(static_cast<const double*>(vertex));
}
void GLAPIENTRY OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user) {
  auto* builder = static_cast<TFrontBuilder*>(user);
  builder->vertices.push_back({coords[0], coords[1], coords[2]});
  *out = builder->vertices.back().data();
}
void GLAPIENTRY OnError(GLenum, void* user) { static_cast<TFrontBuilder*>(user)->failed = true; }

struct TTessDeleter {
  void operator()(GLUtesselator* tess) const { gluDeleteTess(tess); }
};

double Cross2(const double* a, const double* b, const double* c) {
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

void AddVertex(TTriangleMesh& mesh, TVector3f position, TVector3f normal) {
  mesh.Positions.push_back(position);
  mesh.Normals.push_back(normal);
}

// The filled region of the outline as counter-clockwise triangles in z = 0.
bool BuildFront(const std::vector<TContour>& contours, TTriangleMesh& front) {
  std::unique_ptr<GLUtesselator, TTessDeleter> tess(gluNewTess());
  if (!tess) return false;
  TFrontBuilder builder;
  gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<TTessCallback>(OnBegin));
  gluTessCallback(tess.get(), GLU_TESS_END_DATA, reinterpret_cast<TTessCallback>(OnEnd));
  gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TTessCallback>(OnEdgeFlag));
  gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<TTessCallback>(OnVertex));
  gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<TTessCallback>(OnCombine));
  gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<TTessCallback>(OnError));
  gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessNormal(tess.get(), 0, 0, 1);

  gluTessBeginPolygon(tess.get(), &builder);
  for (const TContour& contour : contours) {
    gluTessBeginContour(tess.get());
    for (const TPoint2d& p : contour) {
      builder.vertices.push_back({p.X, p.Y, 0});
      gluTessVertex(tess.get(), builder.vertices.back().data(), builder.vertices.back().data());
    }
    gluTessEndContour(tess.get());
  }
  gluTessEndPolygon(tess.get());
  if (builder.failed || builder.output.size() % 3 != 0) return false;

  const TVector3f up{0, 0, 1};
  for (std::size_t i = 0; i < builder.output.size(); i += 3) {
    const double* a = builder.output[i];
    const double* b = builder.output[i + 1];
    const double* c = builder.output[i + 2];
    const double area2 = Cross2(a, b, c);
    if (area2 == 0) continue;
    if (area2 < 0) std::swap(b, c);  // regions of negative winding come out clockwise
    for (const double* v : {a, b, c}) AddVertex(front, {float(v[0]), float(v[1]), 0}, up);
  }
  return true;
}

// The front face mirrored to z = -extrusion, facing -Z.
void BuildBack(const TTriangleMesh& front, double extrusion, TTriangleMesh& back) {
  const TVector3f down{0, 0, -1};
  const float z = float(-extrusion);
  for (std::size_t i = 0; i < front.Positions.size(); i += 3) {
    for (std::size_t k : {i, i + 2, i + 1}) {
      const TVector3f& p = front.Positions[k];
      AddVertex(back, {p.X, p.Y, z}, down);
    }
  }
}

// Whether the filled side of a contour lies to the left of its direction of travel, found by
// probing just beside its longest edge.
bool FilledOnLeft(const std::vector<TContour>& contours, const TContour& contour) {
  std::size_t longest = 0;
  double longestLength = -1;
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const TPoint2d& a = contour[i];
    const TPoint2d& b = contour[(i + 1) % contour.size()];
    const double length = std::hypot(b.X - a.X, b.Y - a.Y);
    if (length > longestLength) longestLength = length, longest = i;
  }
  const TPoint2d& a = contour[longest];
  const TPoint2d& b = contour[(longest + 1) % contour.size()];
  if (longestLength <= 0) return true;
  const double step = std::min(1e-4, longestLength * 0.25) / longestLength;
  const TPoint2d mid{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
  const TPoint2d left{mid.X - (b.Y - a.Y) * step, mid.Y + (b.X - a.X) * step};
  const TPoint2d right{mid.X + (b.Y - a.Y) * step, mid.Y - (b.X - a.X) * step};
  const bool leftFilled = WindingNumber(contours, left) != 0;
  const bool rightFilled = WindingNumber(contours, right) != 0;
  if (leftFilled != rightFilled) return leftFilled;
  // Both sides alike (a contour inside or on another's edge): fall back on the orientation
  // that the contour's own sign gives under nonzero filling.
  double area2 = 0;
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const TPoint2d& p = contour[i];
    const TPoint2d& q = contour[(i + 1) % contour.size()];
    area2 += p.X * q.Y - q.X * p.Y;
  }
  return area2 > 0;
}

// One flat quad per outline edge from z = 0 back to z = -extrusion, facing away from the ink.
void BuildSides(const std::vector<TContour>& contours, double extrusion, TTriangleMesh& sides) {
  const float back = float(-extrusion);
  for (const TContour& contour : contours) {
    const bool filledOnLeft = FilledOnLeft(contours, contour);
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const TPoint2d& p = contour[i];
      const TPoint2d& q = contour[(i + 1) % contour.size()];
      const double dx = q.X - p.X, dy = q.Y - p.Y;
      const double length = std::hypot(dx, dy);
      if (length == 0) continue;
      // Outward is to the right of travel when the ink is on the left, and the other way round.
      const double sign = filledOnLeft ? 1 : -1;
      const TVector3f normal{float(sign * dy / length), float(-sign * dx / length), 0};
      const TVector3f a{float(p.X), float(p.Y), 0}, b{float(q.X), float(q.Y), 0};
      const TVector3f c{b.X, b.Y, back}, d{a.X, a.Y, back};
      // (a, b, c) turns to the left of travel; reverse it when outward is to the right.
      if (filledOnLeft) {
        for (const TVector3f& v : {a, c, b, a, d, c}) AddVertex(sides, v, normal);
      } else {
        for (const TVector3f& v : {a, b, c, a, c, d}) AddVertex(sides, v, normal);
      }
    }
  }
}

}  // namespace

int WindingNumber(const std::vector<TContour>& contours, TPoint2d point) {
  int winding = 0;
  for (const TContour& contour : contours) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const TPoint2d& a = contour[i];
      const TPoint2d& b = contour[(i + 1) % contour.size()];
      const double side = (b.X - a.X) * (point.Y - a.Y) - (point.X - a.X) * (b.Y - a.Y);
      if (a.Y <= point.Y) {
        if (b.Y > point.Y && side > 0) ++winding;
      } else if (b.Y <= point.Y && side < 0) {
        --winding;
      }
    }
  }
  return winding;
}

bool TessellateGlyph(TGlyph& glyph, double extrusion) {
  glyph.Front = {};
  glyph.Back = {};
  glyph.Sides = {};
  if (glyph.Contours.empty()) return true;
  if (!BuildFront(glyph.Contours, glyph.Front)) {
    glyph.Front = {};
    return false;
  }
  if (extrusion > 0) {
    BuildBack(glyph.Front, extrusion, glyph.Back);
    BuildSides(glyph.Contours, extrusion, glyph.Sides);
  }
  return true;
}
