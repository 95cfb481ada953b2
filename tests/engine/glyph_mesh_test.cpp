// Glyph meshes from real font files: holes, winding, normals, flattening and synthesised styles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "GlyphCache.h"
#include "GlyphTessellator.h"

namespace {

const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kLiberationSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
// A CFF-flavoured OpenType font, whose contours run the other way round from TrueType's.
const std::string kNimbusSansCff = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

// Half the cross product of b - a and c - a in the XY plane, with Z ignored: positive when a, b, c
// run counter-clockwise seen from +Z. (0,0), (2,0), (0,2) gives 2, and swapping two corners gives
// -2. Widening to double before subtracting keeps the differences from being rounded to float.
double SignedArea(const TVector3f& a, const TVector3f& b, const TVector3f& c) {
  return 0.5 * ((double(b.X) - a.X) * (double(c.Y) - a.Y) - (double(b.Y) - a.Y) * (double(c.X) - a.X));
}

// Positions holds unindexed triangles, three corners in a row. The areas are summed with their
// sign, so triangles wound opposite ways cancel and overlapping ones count twice; a match with the
// outline's area therefore also speaks against overlaps. A back face comes out negative.
double MeshArea(const TTriangleMesh& mesh) {
  double area = 0;
  for (size_t i = 0; i + 2 < mesh.Positions.size(); i += 3)
    area += SignedArea(mesh.Positions[i], mesh.Positions[i + 1], mesh.Positions[i + 2]);
  return area;
}

// Shoelace formula. The modulo joins the last point to the first, so a contour need not repeat its
// start. The sign tells the direction it runs in, and an empty contour gives 0.
double ContourArea(const TContour& c) {
  double twice = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const TPoint2d& p = c[i];
    const TPoint2d& q = c[(i + 1) % c.size()];
    twice += p.X * q.Y - q.X * p.Y;
  }
  return twice / 2;
}

// Area the outline encloses, holes taken out, whichever way the font runs its contours.
double OutlineArea(const std::vector<TContour>& contours) {
  // A hole runs against the contour around it, so the signed sum subtracts it and the absolute
  // value is taken once, at the end. An outer square of 4 with a hole of 1 gives |4 - 1| = 3, or
  // |-4 + 1| = 3 in a font that runs the other way.
  double sum = 0;
  for (const TContour& c : contours) sum += ContourArea(c);
  return std::abs(sum);
}

// Here the absolute value is taken per contour, so holes are added: the same square of 4 with its
// hole of 1 gives 5.
double SumOfContourAreas(const std::vector<TContour>& contours) {
  double sum = 0;
  for (const TContour& c : contours) sum += std::abs(ContourArea(c));
  return sum;
}

// A point is inside a triangle when it lies to the left of its three edges, or on one of them.
// This holds for counter-clockwise triangles, so it suits front faces and not back ones.
bool Covers(const TTriangleMesh& mesh, double x, double y) {
  for (size_t i = 0; i + 2 < mesh.Positions.size(); i += 3) {
    const TVector3f& a = mesh.Positions[i];
    const TVector3f& b = mesh.Positions[i + 1];
    const TVector3f& c = mesh.Positions[i + 2];
    const TVector3f p{float(x), float(y), 0};
    if (SignedArea(a, b, p) >= 0 && SignedArea(b, c, p) >= 0 && SignedArea(c, a, p) >= 0) return true;
  }
  return false;
}

// Keeps a cache together with the one set acquired from it, since a glyph lookup needs both. The
// call operator dereferences the set unchecked, so a null set has to be caught before the first
// lookup.
struct GlyphSource {
  TGlyphCache cache;
  TGlyphSet* set = nullptr;
  GlyphSource(const std::string& file, float extrusion, TGlyphSynthesis synthesis = {}) {
    set = cache.AcquireFace({file, 0, synthesis.Embolden, synthesis.Slant}, extrusion);
  }
  const TGlyph& operator()(char32_t code) { return cache.CharacterGlyph(*set, code); }
};

// The front face covers the outline's area with the holes left open.
void ExpectHolesLeftOpen(const std::string& file, const std::string& characters) {
  GlyphSource glyphs(file, 0.05f);
  // A fatal assertion leaves this helper but not its caller, so a loop over several fonts still
  // goes on to the next one.
  ASSERT_NE(glyphs.set, nullptr) << file;
  for (char ch : characters) {
    SCOPED_TRACE(file + " '" + ch + "'");
    const TGlyph& glyph = glyphs(char32_t(ch));
    ASSERT_TRUE(glyph.HasInk());
    const double outline = OutlineArea(glyph.Contours);
    // The tolerance is relative because the mesh holds floats while the contours are doubles, and
    // the glyphs differ in area.
    EXPECT_NEAR(MeshArea(glyph.Front), outline, 1e-4 * outline);
    // Filling the holes would give the sum of all contours' areas.
    EXPECT_LT(MeshArea(glyph.Front), 0.97 * SumOfContourAreas(glyph.Contours));
  }
  EXPECT_TRUE(glyphs.cache.Errors().empty());
}

TEST(GlyphFrontFace, LeavesHolesAndNestedContoursOpen) {
  // The characters passed here need an enclosed hole: without one the outline's area equals the
  // sum of its contours' areas, and the 0.97 comparison would fail.
  for (const std::string& file : {kDejaVuSans, kLiberationSans}) ExpectHolesLeftOpen(file, "08Be%@AoR");
}

TEST(GlyphFrontFace, FillsCffOutlinesTheSameWay) {
  if (!std::filesystem::exists(kNimbusSansCff)) GTEST_SKIP() << "no CFF font at " << kNimbusSansCff;
  ExpectHolesLeftOpen(kNimbusSansCff, "08Be%@AoR");
}

TEST(GlyphFrontFace, TheMiddleOfZeroIsEmptyAndItsRingIsFilled) {
  GlyphSource glyphs(kDejaVuSans, 0);
  const TGlyph& zero = glyphs(U'0');
  const double midX = (zero.Left + zero.Right) / 2, midY = (zero.Top + zero.Bottom) / 2;
  EXPECT_FALSE(Covers(zero.Front, midX, midY));
  // The ring reaches farthest out at mid-height, so 0.03 em in from the left or right bound lands
  // within the stroke.
  EXPECT_TRUE(Covers(zero.Front, zero.Left + 0.03, midY));
  EXPECT_TRUE(Covers(zero.Front, zero.Right - 0.03, midY));
}

// Reversing a whole glyph only flips the sign of its winding numbers: a ring goes from 1 to -1 and
// a hole stays 0, so the filled region is the same.
TEST(GlyphFrontFace, NonzeroFillingDoesNotDependOnContourDirection) {
  GlyphSource glyphs(kDejaVuSans, 0.1f);
  for (char32_t code : {U'8', U'%', U'e'}) {
    TGlyph reversed;
    reversed.Contours = glyphs(code).Contours;
    for (TContour& c : reversed.Contours) std::reverse(c.begin(), c.end());
    ASSERT_TRUE(TessellateGlyph(reversed, 0.1));
    EXPECT_NEAR(MeshArea(reversed.Front), MeshArea(glyphs(code).Front), 1e-6) << char(code);
    // The output winding must not follow the input's: the triangles stay counter-clockwise though
    // the contours now run backwards. Checking them one by one also finds a flipped triangle that
    // the total area might hide.
    for (size_t i = 0; i < reversed.Front.Positions.size(); i += 3)
      ASSERT_GT(SignedArea(reversed.Front.Positions[i], reversed.Front.Positions[i + 1], reversed.Front.Positions[i + 2]), 0);
  }
}

TEST(GlyphFrontFace, OverlappingContoursOfOneDirectionFillTheirUnion) {
  // Two squares overlapping by one unit: nonzero filling gives 7, even-odd would give 6.
  for (bool clockwise : {false, true}) {
    TGlyph glyph;
    glyph.Contours = {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}};
    if (clockwise)
      for (TContour& c : glyph.Contours) std::reverse(c.begin(), c.end());
    ASSERT_TRUE(TessellateGlyph(glyph, 0.5));
    EXPECT_NEAR(MeshArea(glyph.Front), 7, 1e-9) << clockwise;
    // The squares have area 4 each and share 1, hence 4 + 4 - 1 = 7. This point is the middle of
    // the shared part, where the winding number is 2 or -2: filled under the nonzero rule, empty
    // under even-odd, which would leave 4 + 4 - 2 = 6.
    EXPECT_TRUE(Covers(glyph.Front, 1.5, 1.5));
  }
}

TEST(GlyphSolid, FacesAndWallsPointOutwards) {
  const float depth = 0.2f;
  GlyphSource glyphs(kDejaVuSans, depth);
  for (char32_t code : {U'B', U'e', U'%', U'8', U'g'}) {
    SCOPED_TRACE(std::string(1, char(code)));
    const TGlyph& glyph = glyphs(code);
    ASSERT_TRUE(glyph.HasInk());

    const TTriangleMesh& front = glyph.Front;
    for (size_t i = 0; i < front.Positions.size(); i += 3) {
      ASSERT_GT(SignedArea(front.Positions[i], front.Positions[i + 1], front.Positions[i + 2]), 0);
      for (size_t k = i; k < i + 3; ++k) {
        ASSERT_EQ(front.Positions[k].Z, 0);
        ASSERT_EQ(front.Normals[k], (TVector3f{0, 0, 1}));
      }
    }

    const TTriangleMesh& back = glyph.Back;
    EXPECT_NEAR(-MeshArea(back), MeshArea(front), 1e-9);  // clockwise seen from the front
    for (size_t i = 0; i < back.Positions.size(); i += 3) {
      ASSERT_LT(SignedArea(back.Positions[i], back.Positions[i + 1], back.Positions[i + 2]), 0);
      for (size_t k = i; k < i + 3; ++k) {
        ASSERT_EQ(back.Positions[k].Z, -depth);
        ASSERT_EQ(back.Normals[k], (TVector3f{0, 0, -1}));
      }
    }

    size_t edges = 0;
    for (const TContour& c : glyph.Contours) edges += c.size();
    const TTriangleMesh& sides = glyph.Sides;
    // A contour of n points has n edges, the closing one included, and each edge becomes a wall of
    // two triangles: a square gives 4 edges and 8 triangles.
    EXPECT_EQ(sides.TriangleCount(), 2 * edges);
    for (size_t i = 0; i < sides.Positions.size(); i += 3) {
      const TVector3d a(sides.Positions[i]), b(sides.Positions[i + 1]), c(sides.Positions[i + 2]);
      // The first corner's normal stands for the whole triangle in the checks below.
      const TVector3d n(sides.Normals[i]);
      ASSERT_NEAR(Length(n), 1, 1e-6);
      ASSERT_EQ(n.Z, 0);
      for (const TVector3d& v : {a, b, c}) ASSERT_TRUE(v.Z == 0 || float(v.Z) == -depth);
      // Wound counter-clockwise as seen from where the normal points.
      ASSERT_GT(Dot(Cross(b - a, c - a), n), 0);
      // Just outside the wall there is no ink; just inside there is.
      const TVector3d mid = (a + b + c) * (1.0 / 3);
      // Both ends of a wall edge share their XY, so the centroid falls on the contour edge, one
      // third of the way from one end and clear of the corners. The probe has to exceed float
      // rounding yet stay shorter than the thinnest stroke or gap, or it would come out on the far
      // side.
      const double probe = 2e-4;
      ASSERT_FALSE(Covers(front, mid.X + n.X * probe, mid.Y + n.Y * probe)) << i;
      ASSERT_TRUE(Covers(front, mid.X - n.X * probe, mid.Y - n.Y * probe)) << i;
    }
  }
}

TEST(GlyphSolid, WithoutExtrusionOnlyTheFrontFaceIsMade) {
  GlyphSource glyphs(kDejaVuSans, 0);
  const TGlyph& glyph = glyphs(U'B');
  EXPECT_FALSE(glyph.Front.Empty());
  EXPECT_TRUE(glyph.Back.Empty());
  EXPECT_TRUE(glyph.Sides.Empty());
}

// The area inside a glyph's curves, from the font's own outline sampled a thousand times a curve.
double ReferenceOutlineArea(const std::string& file, char32_t code) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // On failure the result is -1, which no area can be, and the caller's check for a positive
  // reference stops there.
  if (FT_Init_FreeType(&library) || FT_New_Face(library, file.c_str(), 0, &face)) return -1;
  // Without scaling the outline stays in font units, so dividing by units_per_EM gives the em
  // units that the glyph contours use.
  FT_Load_Char(face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
  // Adds up shoelace terms as the pen moves, so the curves need not be stored. The callbacks are
  // plain C function pointers and cannot capture, so this object reaches them through the user
  // pointer.
  struct Walker {
    double scale = 1, twiceArea = 0;
    TPoint2d pen, start;
    void LineTo(TPoint2d p) {
      twiceArea += pen.X * p.Y - p.X * pen.Y;
      pen = p;
    }
    TPoint2d Em(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }
  } walker;
  walker.scale = 1.0 / face->units_per_EM;
  // Zeroing leaves FreeType's shift and delta at 0, so coordinates arrive unchanged. A callback
  // returns 0 to continue; another value would end the decomposition early.
  FT_Outline_Funcs funcs{};
  funcs.move_to = [](const FT_Vector* to, void* user) {
    auto* w = static_cast<Walker*>(user);
    // Closes the previous contour if its last segment stopped short of the start; the area formula
    // holds only for closed loops.
    if (w->pen.X != w->start.X || w->pen.Y != w->start.Y) w->LineTo(w->start);
    w->pen = w->start = w->Em(to);
    return 0;
  };
  funcs.line_to = [](const FT_Vector* to, void* user) {
    static_cast<Walker*>(user)->LineTo(static_cast<Walker*>(user)->Em(to));
    return 0;
  };
  funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<Walker*>(user);
    const TPoint2d a = w->pen, c = w->Em(control), b = w->Em(to);
    // Starts at 1 because the pen already stands on the curve's start; i = 1000 gives u = 0 and
    // lands exactly on its end.
    for (int i = 1; i <= 1000; ++i) {
      const double t = i / 1000.0, u = 1 - t;
      w->LineTo({u * u * a.X + 2 * u * t * c.X + t * t * b.X, u * u * a.Y + 2 * u * t * c.Y + t * t * b.Y});
    }
    return 0;
  };
  // Cubic curves come from CFF outlines; TrueType outlines use the conic ones above.
  funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<Walker*>(user);
    const TPoint2d a = w->pen, p = w->Em(c1), q = w->Em(c2), b = w->Em(to);
    for (int i = 1; i <= 1000; ++i) {
      const double t = i / 1000.0, u = 1 - t;
      const double k0 = u * u * u, k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
      w->LineTo({k0 * a.X + k1 * p.X + k2 * q.X + k3 * b.X, k0 * a.Y + k1 * p.Y + k2 * q.Y + k3 * b.Y});
    }
    return 0;
  };
  FT_Outline_Decompose(&face->glyph->outline, &funcs, &walker);
  // No further move follows the last contour, so it is closed here. If the pen is already at the
  // start, the extra term is zero.
  walker.LineTo(walker.start);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return std::abs(walker.twiceArea / 2);
}

// Holes count too, since flattening errs along their edges as well.
double Perimeter(const std::vector<TContour>& contours) {
  double length = 0;
  for (const TContour& c : contours)
    for (size_t i = 0; i < c.size(); ++i)
      length += std::hypot(c[(i + 1) % c.size()].X - c[i].X, c[(i + 1) % c.size()].Y - c[i].Y);
  return length;
}

TEST(GlyphOutline, CurvesAreFlattenedFinely) {
  // A polygon within the flatness tolerance of its curves differs from them in area by less
  // than the tolerance times the perimeter.
  for (const std::string& file : {kDejaVuSans, kLiberationSans}) {
    GlyphSource glyphs(file, 0);
    for (char32_t code : {U'o', U'S', U'@', U'8'}) {
      const TGlyph& glyph = glyphs(code);
      const double reference = ReferenceOutlineArea(file, code);
      ASSERT_GT(reference, 0);
      EXPECT_NEAR(MeshArea(glyph.Front), reference, kGlyphFlatness * Perimeter(glyph.Contours))
          << file << " " << char(code);
    }
  }
}

TEST(GlyphOutline, MeasuresInEmUnits) {
  GlyphSource glyphs(kDejaVuSans, 0);
  const TGlyph& h = glyphs(U'H');
  EXPECT_NEAR(h.Top, 1493.0 / 2048, 1e-9);  // DejaVu Sans's cap height in font units
  EXPECT_NEAR(h.Bottom, 0, 1e-9);
  EXPECT_NEAR(h.Advance, 1540.0 / 2048, 1e-9);
  EXPECT_LT(glyphs(U'g').Bottom, -0.1);  // the descender goes below the baseline
  const TGlyph& space = glyphs(U' ');
  // A space has no ink but must still advance the pen.
  EXPECT_FALSE(space.HasInk());
  EXPECT_GT(space.Advance, 0.2);
}

TEST(GlyphOutline, SynthesisedBoldThickensAndSlantLeansRight) {
  GlyphSource plain(kDejaVuSans, 0), bold(kDejaVuSans, 0, {true, false}), slanted(kDejaVuSans, 0, {false, true});
  const TGlyph& l = plain(U'l');
  const TGlyph& boldL = bold(U'l');
  // Emboldening widens the advance and the ink by the same 1/24 em, about 0.042. The letter l
  // suits this because it is a plain stem.
  EXPECT_NEAR(boldL.Advance - l.Advance, 1.0 / 24, 1e-3);
  EXPECT_GT(MeshArea(boldL.Front), 1.2 * MeshArea(l.Front));
  EXPECT_NEAR(boldL.Right - boldL.Left, l.Right - l.Left + 1.0 / 24, 1e-3);

  const TGlyph& slantedL = slanted(U'l');
  EXPECT_NEAR(slantedL.Advance, l.Advance, 1e-9);
  EXPECT_NEAR(MeshArea(slantedL.Front), MeshArea(l.Front), 1e-6);  // a shear keeps the area
  // The stem's top moves right by about a fifth of its height; its foot on the baseline stays.
  EXPECT_NEAR(slantedL.Right - l.Right, 0.2126 * l.Top, 0.01);
  // A shear moves a point sideways in proportion to its height, so the foot at height 0 keeps its
  // place and remains the leftmost ink.
  EXPECT_NEAR(slantedL.Left, l.Left, 1e-9);
}

}  // namespace
