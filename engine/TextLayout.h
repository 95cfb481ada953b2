// Laying out extruded text: which glyphs go where, and how big the lettering is.
//
// Glyph units have the em square 1, in every font, so lettering that falls back to other fonts
// keeps the size and baseline of the text's own font. The object draws the lettering scaled by
// Scale in X and Y (never Z) after shifting it by (ShiftX, ShiftY) glyph units; glyph i sits at
// (Glyphs[i].X, Glyphs[i].Y), its pen position along the baseline and a mark's offset.
//
// Each character is drawn from the text's font when that has it, else from the font the system
// falls back to; the line is split into runs of one direction, script and font, put in visual
// order by the bidirectional algorithm and shaped with HarfBuzz.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TextShaping.h"
#include "VectorGeometry.h"

class TGLSpaceText;
class TGlyphCache;
class TGlyphSet;
struct TGlyph;

struct TGlyphPlacement {
  TGlyph* Glyph = nullptr;
  float X = 0, Y = 0;  // glyph units, before shift and scale
};

struct TTextLayout {
  TGlyphSet* Set = nullptr;  // the text's own font; nullptr: nothing to draw (empty text or no usable font)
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

// Lays out a text with the glyph set its font and extrusion call for, and the sets of the fonts
// that fall back, building the glyphs it needs. No GL is used.
TTextLayout LayoutSpaceText(const TGLSpaceText& text, TGlyphCache& cache);

struct TShapedRun {
  TTextRun Run;
  TGlyphSet* Set = nullptr;
  std::vector<TShapedGlyph> Glyphs;  // from left to right
};

// A line's runs from left to right, each shaped in the font that draws it; `set` is the text's
// own font.
std::vector<TShapedRun> ShapeLine(const std::u32string& line, TGlyphSet& set, TGlyphCache& cache);

// UTF-8 to code points; each byte of a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
