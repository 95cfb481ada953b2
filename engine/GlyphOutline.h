// Reading glyph outlines from FreeType as flattened polygons in em units.
#pragma once

#include <string>

#include "Glyph.h"

struct FT_FaceRec_;

// Styles the face lacks and that are made up from its outlines.
struct TGlyphSynthesis {
  bool Embolden = false;  // outlines thickened by 1/24 em, advance widened as much
  bool Slant = false;     // outlines sheared by about 12 degrees to the right

  friend bool operator==(const TGlyphSynthesis&, const TGlyphSynthesis&) = default;
};

// How much synthesised bold thickens outlines and widens advances, in font units.
int EmboldenStrength(int unitsPerEm);

// Largest distance, in em, between a curve and the polygon that stands for it.
constexpr double kGlyphFlatness = 0.0005;

// "U+00E9" for a character code, and "glyph 12" for a glyph index, for messages.
std::string CharacterName(char32_t code);
std::string GlyphName(unsigned index);

// The glyph index of a Unicode character in an open face; 0 (the missing-glyph box) when the
// face lacks it.
unsigned CharacterGlyphIndex(FT_FaceRec_* face, char32_t code);

// Fills the glyph's Advance, ink box and Contours from a glyph of an open scalable face.
// Returns false and a message in *error when FreeType can't load the glyph.
bool ReadGlyphOutline(FT_FaceRec_* face, unsigned index, TGlyphSynthesis synthesis, TGlyph& glyph,
                      std::string* error);
