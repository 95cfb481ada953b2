// Extruded glyph sets shared by every extruded text drawn in one GL context.
//
// A set is made once per font face (file or bytes, and index), synthesised style and extrusion
// depth, and builds a glyph, by its index in the face, only when a text first draws it: each
// glyph of a face is tessellated once. Glyph meshes live on the CPU; a glyph's GL display list is
// compiled the first time it is drawn. Characters that a text's font lacks come from the fonts
// the system falls back to, each a set of its own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "FontMatch.h"
#include "Glyph.h"
#include "GlyphOutline.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

// Which face: a file, or the bytes of one, and the index inside it. Faces from bytes are the same
// when the bytes are, wherever they are kept: a system that copies the font out afresh for every
// match still shares one face.
struct TFaceId {
  std::string File;  // with Bytes only a name for messages
  TFontBytes Bytes = nullptr;
  int Index = 0;

  friend bool operator==(const TFaceId& a, const TFaceId& b);
};

struct TGlyphSetKey {
  TFaceId Face;
  TGlyphSynthesis Synthesis;
  float Extrusion = 0;

  friend bool operator==(const TGlyphSetKey&, const TGlyphSetKey&) = default;
};

// The typeface name and style a set was asked for by, for finding the fonts that fall back.
struct TFontRequest {
  std::string Family;
  bool Bold = false, Italic = false;
};

class TGlyphSet {
 public:
  TGlyphSet(TGlyphSetKey key, FT_FaceRec_* face, hb_font_t* shaper);
  ~TGlyphSet();
  TGlyphSet(const TGlyphSet&) = delete;
  TGlyphSet& operator=(const TGlyphSet&) = delete;

  const TGlyphSetKey& Key() const { return key_; }
  // The glyph at an index of the face, built on first use. A glyph that can't be built is empty
  // (no ink, no advance) and its message is in *error.
  TGlyph& Glyph(unsigned index, std::string* error);
  // The face's glyph index of a character; 0 when it lacks it.
  unsigned GlyphIndex(char32_t code) const;
  bool HasCharacter(char32_t code) const { return GlyphIndex(code) != 0; }
  // HarfBuzz's font for the face (nullptr: it could not be made), in font units.
  hb_font_t* Shaper() const { return shaper_; }
  int UnitsPerEm() const;
  std::size_t GlyphCount() const { return glyphs_.size(); }
  // The name and style a text asked for this face by; none for a face handed in directly.
  const std::optional<TFontRequest>& Request() const { return request_; }
  void SetRequest(TFontRequest request) { request_ = std::move(request); }
  // Every glyph built so far, for releasing their GL lists.
  template <class F>
  void ForEachGlyph(F&& f) {
    for (auto& entry : glyphs_) f(entry.second);
  }

 private:
  TGlyphSetKey key_;
  FT_FaceRec_* face_;
  hb_font_t* shaper_;
  std::optional<TFontRequest> request_;
  std::unordered_map<unsigned, TGlyph> glyphs_;  // references stay valid as it grows
};

class TGlyphCache {
 public:
  TGlyphCache();
  ~TGlyphCache();  // frees FreeType's data only; GL lists must have been released
  TGlyphCache(const TGlyphCache&) = delete;
  TGlyphCache& operator=(const TGlyphCache&) = delete;

  // The set for a typeface name and style, through the engine's font matcher. nullptr when no
  // font is found or the file can't be used; the reason is then in Errors().
  TGlyphSet* Acquire(const std::string& family, bool bold, bool italic, float extrusion);
  // The set for a face that is already known.
  TGlyphSet* AcquireFace(const TFontFace& face, float extrusion);

  // Builds a glyph of a set by its index, or the glyph of a character, recording any failure in
  // Errors().
  TGlyph& Glyph(TGlyphSet& set, unsigned index);
  TGlyph& Glyph(TGlyphSet& set, char32_t code) = delete;  // a character is no glyph index
  TGlyph& CharacterGlyph(TGlyphSet& set, char32_t code);

  // The set that draws a character in a text of the set's font: that set when its face has the
  // character, else the set of the face the system falls back to (same synthesis and depth).
  // A character that no font has is told once ("no font has U+XXXX") and drawn as the missing-
  // glyph box of the first fallback face.
  TGlyphSet& SetForCharacter(TGlyphSet& set, char32_t code);

  std::size_t SetCount() const { return sets_.size(); }
  // Problems met so far, each recorded once: missing fonts, unreadable files, broken glyphs.
  const std::vector<std::string>& Errors() const { return errors_; }

  // The glyph's display list, compiled on first use; 0 for a glyph without ink. GL context
  // current.
  unsigned GlyphList(TGlyph& glyph);
  // Deletes every display list (GL context current); they are compiled again when next drawn.
  void Release();

  // Tells caches apart for the texts that remember a layout made with one.
  std::uint64_t Serial() const { return serial_; }

 private:
  void AddError(const std::string& message);
  // FT_New_Face or FT_New_Memory_Face; returns FreeType's error code.
  int OpenFace(const TFaceId& id, FT_FaceRec_** face);

  FT_LibraryRec_* library_ = nullptr;
  std::vector<std::unique_ptr<TGlyphSet>> sets_;
  struct TOpenFace {
    TFaceId Id;  // holds the bytes a memory face reads from for as long as the face is open
    FT_FaceRec_* Face;
    hb_font_t* Shaper;
  };
  std::map<std::pair<const TGlyphSet*, char32_t>, TGlyphSet*> fallbackSets_;
  std::vector<TOpenFace> faces_;         // one per face, shared by its sets
  std::vector<TFaceId> unusableFaces_;   // faces that failed to open
  std::vector<std::string> errors_;
  std::set<std::string> errorSet_;
  std::uint64_t serial_;
};
