/*
 * Connects a FreeType face to HarfBuzz and shapes runs with the result. CreateShaper makes a font
 * that fetches tables through ReferenceTable when HarfBuzz asks for them, so the face is still
 * read after creation. ShapeRun loads a run into a buffer, applies the features ShapingFeatures
 * names, and copies the glyphs out before destroying the buffer.
 */
#include "TextShaping.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>

#include <cstdlib>

namespace {

// HarfBuzz asks for one table at a time; FreeType hands out a copy of it.
hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* user) {
  auto* face = static_cast<FT_Face>(user);
  FT_ULong length = 0;
  // With no destination this call only reports the table's length; the second one copies. A null
  // return counts as an empty table.
  if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0) return nullptr;
  auto* bytes = static_cast<FT_Byte*>(std::malloc(length));
  if (!bytes) return nullptr;
  if (FT_Load_Sfnt_Table(face, tag, 0, bytes, &length) != 0) {
    std::free(bytes);
    return nullptr;
  }
  // The blob takes over the bytes and frees them when its last reference goes.
  return hb_blob_create(reinterpret_cast<const char*>(bytes), unsigned(length), HB_MEMORY_MODE_WRITABLE, bytes,
                        std::free);
}

}  // namespace

hb_font_t* CreateShaper(FT_FaceRec_* face) {
  hb_face_t* hbFace = hb_face_create_for_tables(ReferenceTable, face, nullptr);
  // FreeType keeps a variation instance number in the upper 16 bits, so only the lower ones pick
  // the face.
  hb_face_set_index(hbFace, unsigned(face->face_index & 0xFFFF));
  hb_face_set_upem(hbFace, face->units_per_EM);
  hb_font_t* font = hb_font_create(hbFace);
  // The font holds its own reference to the face.
  hb_face_destroy(hbFace);
  // HarfBuzz reports a failed creation with its shared empty font, not with null.
  if (font == hb_font_get_empty()) return nullptr;
  hb_ot_font_set_funcs(font);
  hb_font_set_scale(font, face->units_per_EM, face->units_per_EM);
  return font;
}

void DestroyShaper(hb_font_t* font) {
  if (font) hb_font_destroy(font);
}

std::string ShapingFeatures(std::uint32_t script) {
  return IsAlphabeticScript(script) ? "-kern,-liga,-clig,-calt,-rlig,-rclt" : "";
}

std::vector<TShapedGlyph> ShapeRun(hb_font_t* font, const std::u32string& line, const TTextRun& run) {
  std::vector<TShapedGlyph> glyphs;
  hb_buffer_t* buffer = hb_buffer_create();
  static_assert(sizeof(std::uint32_t) == sizeof(char32_t));
  // Passing the whole line with an offset makes cluster values count from the line's start, not
  // the run's.
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(line.data()), int(line.size()),
                      unsigned(run.Start), int(run.Length));
  hb_buffer_set_direction(buffer, run.RightToLeft() ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, hb_script_t(run.Script));
  std::vector<hb_feature_t> features;
  const std::string settings = ShapingFeatures(run.Script);
  for (std::size_t at = 0; at < settings.size();) {
    std::size_t end = settings.find(',', at);
    if (end == std::string::npos) end = settings.size();
    hb_feature_t feature;
    if (hb_feature_from_string(settings.data() + at, int(end - at), &feature)) features.push_back(feature);
    at = end + 1;
  }
  hb_shape(font, buffer, features.data(), unsigned(features.size()));
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i)
    glyphs.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance, positions[i].x_offset,
                      positions[i].y_offset});
  hb_buffer_destroy(buffer);
  return glyphs;
}
