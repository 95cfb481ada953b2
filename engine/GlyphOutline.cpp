/*
 * Turns one FreeType glyph into polygons, an advance and an ink box, all in em units.
 * ReadGlyphOutline loads the glyph in font units, applies synthetic bold and slant to the outline,
 * then lets FT_Outline_Decompose drive the callbacks, which pass each segment to a TFlattener.
 * That appends points to the glyph's last contour, splitting curves into short chords. The
 * contours are tidied before the ink box is measured from the points that remain.
 */
#include "GlyphOutline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Failure.h"

namespace {

// Collects the contours of an outline while FreeType walks it, scaling font units to em.
struct TFlattener {
  double unitsToEm = 1;
  std::vector<TContour>* contours = nullptr;
  // Last point added, in em; the next curve starts from it.
  TPoint2d pen;

  TPoint2d ToEm(const FT_Vector* v) const { return {v->x * unitsToEm, v->y * unitsToEm}; }

  void Add(TPoint2d p) {
    // Needs an open contour: FreeType starts each one with move_to, which appends it. Repeated
    // points are dropped because they would make edges of zero length.
    TContour& contour = contours->back();
    if (!contour.empty() && contour.back().X == p.X && contour.back().Y == p.Y) return;
    contour.push_back(p);
    pen = p;
  }

  // Enough even steps that a curve whose control polygon bends by `bend` stays within the
  // flatness tolerance.
  static int Steps(double bend) {
    // n even chords of a quadratic stray from it by at most bend / (4 n²), solved here for n. A
    // bend of 0.1 em gives sqrt(0.1 / 0.002) = 7.07, so 8 steps. A straight curve still gets one
    // step, and the cap of 64 outweighs the tolerance for bends above about 8.2 em.
    const double steps = std::ceil(std::sqrt(bend / (4 * kGlyphFlatness)));
    return std::clamp(int(steps), 1, 64);
  }

  void Conic(TPoint2d c, TPoint2d to) {
    // Copied because Add moves the pen while the loop still needs the start.
    const TPoint2d from = pen;
    const double bend = std::hypot(from.X - 2 * c.X + to.X, from.Y - 2 * c.Y + to.Y);
    const int n = Steps(bend);
    for (int i = 1; i <= n; ++i) {
      // The last step has t = 1 and u = 0, so the curve ends exactly on its end point and the
      // exact comparisons in Add and TidyContours hold.
      const double t = double(i) / n, u = 1 - t;
      Add({u * u * from.X + 2 * u * t * c.X + t * t * to.X, u * u * from.Y + 2 * u * t * c.Y + t * t * to.Y});
    }
  }

  void Cubic(TPoint2d c1, TPoint2d c2, TPoint2d to) {
    const TPoint2d from = pen;
    const double bend = std::max(std::hypot(from.X - 2 * c1.X + c2.X, from.Y - 2 * c1.Y + c2.Y),
                                 std::hypot(c1.X - 2 * c2.X + to.X, c1.Y - 2 * c2.Y + to.Y));
    // A cubic's second derivative reaches 6 times its bend where a quadratic's is 2 times, hence
    // the factor 3.
    const int n = Steps(3 * bend);
    for (int i = 1; i <= n; ++i) {
      const double t = double(i) / n, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      Add({a * from.X + b * c1.X + c * c2.X + d * to.X, a * from.Y + b * c1.Y + c * c2.Y + d * to.Y});
    }
  }
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* f = static_cast<TFlattener*>(user);
  f->contours->emplace_back();
  f->Add(f->ToEm(to));
  // Zero tells FreeType to go on; any other value would stop the walk with an error.
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  auto* f = static_cast<TFlattener*>(user);
  f->Add(f->ToEm(to));
  return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* f = static_cast<TFlattener*>(user);
  f->Conic(f->ToEm(control), f->ToEm(to));
  return 0;
}
int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
  auto* f = static_cast<TFlattener*>(user);
  f->Cubic(f->ToEm(control1), f->ToEm(control2), f->ToEm(to));
  return 0;
}

// Drops the closing point that repeats the first and contours too small to enclose anything.
void TidyContours(std::vector<TContour>& contours) {
  for (TContour& c : contours)
    if (c.size() > 1 && c.front().X == c.back().X && c.front().Y == c.back().Y) c.pop_back();
  // Runs after the closing point is gone: a line drawn out and back, A B A, is down to two points
  // by now and is removed.
  std::erase_if(contours, [](const TContour& c) { return c.size() < 3; });
}

std::string FreeTypeMessage(FT_Error error) {
  const char* text = FT_Error_String(error);
  return text ? std::string(text) : "FreeType error " + std::to_string(error);
}

}  // namespace

unsigned CharacterGlyphIndex(FT_FaceRec_* face, char32_t code) {
  // Looks in the charmap selected when the face was opened. In a symbol font 'A' (0x41) is then
  // tried again as 0xF041.
  FT_UInt index = FT_Get_Char_Index(face, code);
  // Symbol fonts map their characters into the private area at U+F000.
  if (index == 0 && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL && code < 0x100)
    index = FT_Get_Char_Index(face, 0xF000 + code);
  return index;
}

// Whole units, rounded down: 2048 gives 85. The minimum of 1 keeps bold from vanishing when the em
// is under 24 units.
int EmboldenStrength(int unitsPerEm) { return std::max(1, unitsPerEm / 24); }

std::string GlyphName(unsigned index) { return "glyph " + std::to_string(index); }

std::string CharacterName(char32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
  return text;
}

bool ReadGlyphOutline(FT_FaceRec_* face, unsigned index, TGlyphSynthesis synthesis, TGlyph& glyph,
                      std::string* error) {
  glyph.Index = index;
  // Unscaled loading gives outline and advance in font units, whatever size is set on the face.
  const FT_Int32 flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;
  if (const FT_Error e = FT_Load_Glyph(face, index, flags)) {
    return Fail(error, "cannot load " + GlyphName(index) + ": " + FreeTypeMessage(e));
  }
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
    return Fail(error, GlyphName(index) + " has no outline");
  }
  const double unitsToEm = face->units_per_EM > 0 ? 1.0 / face->units_per_EM : 1.0 / 2048;
  FT_Outline& outline = slot->outline;
  double advance = double(slot->advance.x);
  if (synthesis.Embolden) {
    const FT_Pos strength = EmboldenStrength(face->units_per_EM);
    FT_Outline_Embolden(&outline, strength);
    // FT_Outline_Embolden changes only the points, so the advance is widened by hand.
    advance += double(strength);
  }
  if (synthesis.Slant) {
    // In 16.16 fixed point 0x366A is 13930 / 65536. A point 1000 units up moves right by 213 and
    // the baseline stays put, so the advance needs no change.
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // x += 0.2126 y
    FT_Outline_Transform(&outline, &shear);
  }
  glyph.Advance = advance * unitsToEm;

  TFlattener flattener;
  flattener.unitsToEm = unitsToEm;
  flattener.contours = &glyph.Contours;
  FT_Outline_Funcs funcs{};
  funcs.move_to = MoveTo;
  funcs.line_to = LineTo;
  funcs.conic_to = ConicTo;
  funcs.cubic_to = CubicTo;
  glyph.Contours.clear();
  if (const FT_Error e = FT_Outline_Decompose(&outline, &funcs, &flattener)) {
    glyph.Contours.clear();
    return Fail(error, "cannot read the outline of " + GlyphName(index) + ": " + FreeTypeMessage(e));
  }
  TidyContours(glyph.Contours);

  // The first point seeds the box. Starting from 0 instead would stretch it to the origin: ink
  // from 0.1 to 0.5 would get Left = 0.
  bool first = true;
  for (const TContour& c : glyph.Contours)
    for (const TPoint2d& p : c) {
      if (first) {
        glyph.Left = glyph.Right = p.X;
        glyph.Bottom = glyph.Top = p.Y;
        first = false;
      }
      glyph.Left = std::min(glyph.Left, p.X);
      glyph.Right = std::max(glyph.Right, p.X);
      glyph.Bottom = std::min(glyph.Bottom, p.Y);
      glyph.Top = std::max(glyph.Top, p.Y);
    }
  return true;
}
