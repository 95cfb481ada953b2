// Shaping a run of text with HarfBuzz: which glyphs of a face draw it, and where.
//
// HarfBuzz reads the face's tables through FreeType, so faces from files and from bytes shape
// alike. Positions are in the face's own units (unscaled, unhinted).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "TextRuns.h"

struct FT_FaceRec_;
struct hb_font_t;

struct TShapedGlyph {
  unsigned Index = 0;       // glyph index in the face; 0 is its missing-glyph box
  std::size_t Cluster = 0;  // the first character of the line it stands for
  int XAdvance = 0, XOffset = 0, YOffset = 0;  // font units
};

// The HarfBuzz font of an open FreeType face, positioning in font units; nullptr when HarfBuzz
// can't make one. The face must outlive it.
hb_font_t* CreateShaper(FT_FaceRec_* face);
void DestroyShaper(hb_font_t* font);

// HarfBuzz's feature settings for a run of the script: alphabetic scripts are set letter by
// letter with the font's own advances (no kerning, no ligatures, no contextual forms); others
// take every feature their script needs.
std::string ShapingFeatures(std::uint32_t script);

// The glyphs of one run of the line, in drawing order from left to right (right-to-left runs
// come out mirrored and reversed), with the rest of the line as context.
std::vector<TShapedGlyph> ShapeRun(hb_font_t* font, const std::u32string& line, const TTextRun& run);
