/*
 * Chooses a face that can show a given text. FieldFace collects the text's characters and asks
 * fontconfig what the field's own face resolves to; only if that lacks some of them does it ask
 * again with the characters in the request. Where a lookup yields nothing usable, the field keeps
 * its own face.
 */
#include "FltkFieldFace.h"

#include <FL/Fl.H>
#include <FL/fl_utf8.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

using TPattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using TCharSet = std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)>;

// FLTK names a face by a style letter (' ' plain, 'B' bold, 'I' italic, 'P' both) and a family.
TPattern Request(const char* flName, const FcCharSet* characters) {
  TPattern pattern(FcPatternCreate(), FcPatternDestroy);
  const char style = flName[0];
  // The family starts after the style letter: "BSans" asks for Sans, bold and upright.
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(flName + 1));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, style == 'B' || style == 'P' ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
  FcPatternAddInteger(pattern.get(), FC_SLANT, style == 'I' || style == 'P' ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (characters) FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters);
  // Both substitutions must come before FcFontMatch, which expects a pattern already completed by
  // the configuration and the defaults.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return TPattern(FcFontMatch(nullptr, pattern.get(), &result), FcPatternDestroy);
}

// The FLTK face for a style letter and a family, added to FLTK's table the first time.
Fl_Font FaceNamed(const std::string& flName) {
  static std::map<std::string, Fl_Font> faces;
  static Fl_Font next = FL_FREE_FONT;
  if (auto found = faces.find(flName); found != faces.end()) return found->second;
  // Each new name takes the next slot from FL_FREE_FONT on and keeps it, so asking again for a
  // name returns the same number and the table doesn't grow.
  Fl::set_font(next, strdup(flName.c_str()));  // FLTK keeps the name for the program's life
  return faces[flName] = next++;
}

}  // namespace

Fl_Font FieldFace(Fl_Font face, const char* text) {
  const char* name = Fl::get_font(face);
  if (!text || !*text || !name || !*name) return face;
  TCharSet characters(FcCharSetCreate(), FcCharSetDestroy);
  for (const char *at = text, *end = text + std::strlen(text); at < end;) {
    int length = 1;
    FcCharSetAddChar(characters.get(), fl_utf8decode(at, end, &length));
    // At least one byte is passed each time, so the loop ends on malformed text too.
    at += length > 0 ? length : 1;
  }
  // Points into the pattern it is read from, so it is not freed here and is valid only while plain
  // lives.
  FcCharSet* own = nullptr;
  const TPattern plain = Request(name, nullptr);
  if (plain && FcPatternGetCharSet(plain.get(), FC_CHARSET, 0, &own) == FcResultMatch &&
      FcCharSetIsSubset(characters.get(), own))
    return face;
  const TPattern covering = Request(name, characters.get());
  FcChar8* family = nullptr;
  if (!covering || FcPatternGetString(covering.get(), FC_FAMILY, 0, &family) != FcResultMatch) return face;
  // The style letter is carried over, so a bold field stays bold in its new family.
  return FaceNamed(name[0] + std::string(reinterpret_cast<const char*>(family)));
}
