// Laying out extruded text: which glyphs go where, and how big the lettering is.
//
// Glyph units have the em square 1. The object draws the lettering scaled by Scale in X and Y
// (never Z) after shifting it by (ShiftX, ShiftY) glyph units; glyph i sits at pen position
// Glyphs[i].X along the baseline.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "VectorGeometry.h"

class TGLSpaceText;
class TGlyphCache;
class TGlyphSet;
struct TGlyph;

struct TGlyphPlacement {
  TGlyph* Glyph = nullptr;
  float X = 0;  // pen position, glyph units, before shift and scale
};

struct TTextLayout {
  TGlyphSet* Set = nullptr;  // nullptr: nothing to draw (empty text or no usable font)
  std::vector<TGlyphPlacement> Glyphs;
  float Width = 0;   // sum of advances
  float Top = 0;     // highest ink above the baseline, >= 0
  float Bottom = 0;  // lowest ink, <= 0
  float Scale = 1;
  float ShiftX = 0, ShiftY = 0;
  // The lettering's ink box in the object's own frame; meaningful only when HasInk.
  bool HasInk = false;
  TVector3f InkMin, InkMax;
};

// Lays out a text with the glyph set its font and extrusion call for, building the glyphs it
// needs. No GL is used.
TTextLayout LayoutSpaceText(const TGLSpaceText& text, TGlyphCache& cache);

// UTF-8 to code points; each byte of a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
