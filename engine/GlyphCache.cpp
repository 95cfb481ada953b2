/*
 * Keeps one glyph set for each combination of face, synthesised style and depth, and builds meshes
 * and GL lists on demand. Acquire matches a font name and passes the face to AcquireFace, which
 * returns an existing set or opens the face and makes one. Glyph then reads and tessellates an
 * outline on its first request, and GlyphList compiles the mesh once a context is current.
 * SetForCharacter picks another set when a face lacks a character. Failures pass through AddError
 * and leave a null set or an empty glyph, so drawing can go on.
 */
#include "GlyphCache.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <limits>

#include "GlyphTessellator.h"
#include "TextShaping.h"

namespace {

// Numbers start at 1 and are not reused when a cache dies, so a layout remembered from a destroyed
// cache can't match a new one at the same address.
std::uint64_t NextCacheSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

std::string StyleName(bool bold, bool italic) {
  if (bold && italic) return "bold italic";
  if (bold) return "bold";
  if (italic) return "italic";
  return "regular";
}

std::string FreeTypeMessage(FT_Error error) {
  // FreeType returns null here when it was built without its error strings; the number is then all
  // there is to show.
  const char* text = FT_Error_String(error);
  return text ? std::string(text) : "FreeType error " + std::to_string(error);
}

// How messages name a face.
std::string Described(const TFaceId& face) {
  return (face.Bytes ? "font data \"" : "font file \"") + face.File + "\"";
}

}  // namespace

bool operator==(const TFaceId& a, const TFaceId& b) {
  if (a.File != b.File || a.Index != b.Index || (a.Bytes == nullptr) != (b.Bytes == nullptr)) return false;
  // The pointer test comes first: it settles two null pointers before anything is dereferenced,
  // and spares comparing the contents of shared bytes.
  return a.Bytes == b.Bytes || *a.Bytes == *b.Bytes;
}

TGlyphSet::TGlyphSet(TGlyphSetKey key, FT_FaceRec_* face, hb_font_t* shaper)
    : key_(std::move(key)), face_(face), shaper_(shaper) {}

TGlyphSet::~TGlyphSet() = default;

TGlyph& TGlyphSet::Glyph(unsigned index, std::string* error) {
  auto found = glyphs_.find(index);
  if (found != glyphs_.end()) return found->second;
  // The entry goes in before the glyph is built, so a failure is remembered too: later calls
  // return the empty glyph without trying again or setting *error.
  TGlyph& glyph = glyphs_[index];
  glyph.Index = index;
  if (!ReadGlyphOutline(face_, index, key_.Synthesis, glyph, error)) {
    // Reading may fail halfway, so whatever it had filled in is dropped.
    glyph = TGlyph{};
    glyph.Index = index;
    return glyph;
  }
  if (!TessellateGlyph(glyph, key_.Extrusion)) {
    if (error) *error = "cannot tessellate the outline of " + GlyphName(index);
    glyph.Contours.clear();
  }
  return glyph;
}

unsigned TGlyphSet::GlyphIndex(char32_t code) const { return CharacterGlyphIndex(face_, code); }

int TGlyphSet::UnitsPerEm() const { return face_->units_per_EM > 0 ? face_->units_per_EM : 2048; }

TGlyphCache::TGlyphCache() : serial_(NextCacheSerial()) {
  FT_Library library = nullptr;
  if (const FT_Error e = FT_Init_FreeType(&library)) {
    AddError("cannot start FreeType: " + FreeTypeMessage(e));
    library = nullptr;
  }
  library_ = library;
}

TGlyphCache::~TGlyphCache() {
  // Sets hold raw pointers to faces and shapers, so they go first; then each shaper before its
  // face, and the library last, since FT_Done_FreeType would itself destroy faces still open.
  sets_.clear();
  for (const TOpenFace& open : faces_) {
    DestroyShaper(open.Shaper);
    FT_Done_Face(open.Face);
  }
  if (library_) FT_Done_FreeType(library_);
}

void TGlyphCache::AddError(const std::string& message) {
  if (!errorSet_.insert(message).second) return;
  errors_.push_back(message);
  ReportFontProblem(message);
}

TGlyphSet* TGlyphCache::Acquire(const std::string& family, bool bold, bool italic, float extrusion) {
  const TFontFace face = MatchFont(family, bold, italic);
  if (!face.Found()) {
    AddError("no font found for \"" + family + "\" (" + StyleName(bold, italic) + ")");
    return nullptr;
  }
  TGlyphSet* set = AcquireFace(face, extrusion);
  // A set reached by two names keeps the first request, and its fallback fonts are looked up by
  // that one.
  if (set && !set->Request()) set->SetRequest({family, bold, italic});
  return set;
}

TGlyphSet* TGlyphCache::AcquireFace(const TFontFace& face, float extrusion) {
  // Depths of -2 and 0 share one flat set. NaN also becomes 0; left in the key it would never
  // compare equal, and each call would add a set.
  TGlyphSetKey key{{face.File, face.Bytes, face.Index}, {face.EmboldenNeeded, face.SlantNeeded},
                   extrusion > 0 ? extrusion : 0};
  for (const auto& set : sets_)
    if (set->Key() == key) return set.get();
  if (!library_) return nullptr;

  const TFaceId& id = key.Face;
  if (std::find(unusableFaces_.begin(), unusableFaces_.end(), id) != unusableFaces_.end()) return nullptr;
  FT_Face ftFace = nullptr;
  hb_font_t* shaper = nullptr;
  // Sets that differ only in style or depth share one open face: depths 0.1 and 0.2 make two sets
  // but open the font once.
  for (const TOpenFace& open : faces_)
    if (open.Id == id) ftFace = open.Face, shaper = open.Shaper;
  if (!ftFace) {
    if (const FT_Error e = OpenFace(id, &ftFace)) {
      AddError("cannot read " + Described(id) + ": " + FreeTypeMessage(e));
      unusableFaces_.push_back(id);
      return nullptr;
    }
    if (!FT_IS_SCALABLE(ftFace)) {
      AddError(Described(id) + " has no outlines");
      FT_Done_Face(ftFace);
      unusableFaces_.push_back(id);
      return nullptr;
    }
    // Characters are Unicode; symbol fonts only have their own charmap.
    if (FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE) != 0) FT_Select_Charmap(ftFace, FT_ENCODING_MS_SYMBOL);
    shaper = CreateShaper(ftFace);
    if (!shaper) AddError("cannot shape text with " + Described(id));
    // id refers into key, so it must be copied here, before key is moved into the set.
    faces_.push_back({id, ftFace, shaper});
  }
  sets_.push_back(std::make_unique<TGlyphSet>(std::move(key), ftFace, shaper));
  return sets_.back().get();
}

int TGlyphCache::OpenFace(const TFaceId& id, FT_FaceRec_** face) {
  if (!id.Bytes) return FT_New_Face(library_, id.File.c_str(), id.Index, face);
  // FreeType reads the bytes in place for as long as the face is open: faces_ keeps them.
  const std::vector<std::uint8_t>& bytes = *id.Bytes;
  // FT_Long has 32 bits on Windows, where the cast below would wrap a larger size.
  if (bytes.size() > std::size_t(std::numeric_limits<FT_Long>::max())) return FT_Err_Invalid_Stream_Operation;
  return FT_New_Memory_Face(library_, bytes.data(), FT_Long(bytes.size()), id.Index, face);
}

TGlyph& TGlyphCache::Glyph(TGlyphSet& set, unsigned index) {
  std::string error;
  TGlyph& glyph = set.Glyph(index, &error);
  if (!error.empty()) AddError("\"" + set.Key().Face.File + "\": " + error);
  return glyph;
}

TGlyph& TGlyphCache::CharacterGlyph(TGlyphSet& set, char32_t code) { return Glyph(set, set.GlyphIndex(code)); }

TGlyphSet& TGlyphCache::SetForCharacter(TGlyphSet& set, char32_t code) {
  if (set.HasCharacter(code)) return set;
  const auto remembered = fallbackSets_.find({&set, code});
  if (remembered != fallbackSets_.end()) return *remembered->second;
  TGlyphSet* chosen = &set;
  if (const std::optional<TFontRequest>& request = set.Request()) {
    const TFontFace face = FallbackFont(request->Family, request->Bold, request->Italic, code);
    if (face.Found())
      if (TGlyphSet* fallback = AcquireFace(face, set.Key().Extrusion)) chosen = fallback;
  }
  if (!chosen->HasCharacter(code)) AddError("no font has " + CharacterName(code));
  // Misses are remembered as well, with the set itself as the answer where no other was found, so
  // the system is asked once per set and character.
  fallbackSets_[{&set, code}] = chosen;
  return *chosen;
}

unsigned TGlyphCache::GlyphList(TGlyph& glyph) {
  if (glyph.List != 0 || !glyph.HasInk()) return glyph.List;
  const GLuint list = glGenLists(1);
  // List stays 0 on failure, so the next draw tries again.
  if (list == 0) return 0;
  glNewList(list, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  for (const TTriangleMesh* mesh : {&glyph.Front, &glyph.Back, &glyph.Sides}) {
    for (std::size_t i = 0; i < mesh->Positions.size(); ++i) {
      const TVector3f& n = mesh->Normals[i];
      const TVector3f& p = mesh->Positions[i];
      glNormal3f(n.X, n.Y, n.Z);
      glVertex3f(p.X, p.Y, p.Z);
    }
  }
  glEnd();
  glEndList();
  glyph.List = list;
  return list;
}

void TGlyphCache::Release() {
  for (const auto& set : sets_)
    set->ForEachGlyph([](TGlyph& glyph) {
      if (glyph.List != 0) glDeleteLists(glyph.List, 1);
      glyph.List = 0;
    });
}
