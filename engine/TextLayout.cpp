#include "TextLayout.h"

#include <algorithm>
#include <cmath>

#include "GlyphCache.h"
#include "SpaceText.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte opens, 0 for a byte that can't open one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = SequenceLength(lead);
    if (length == 1) {
      out.push_back(lead);
      ++i;
      continue;
    }
    char32_t code = length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    bool valid = length > 0 && i + std::size_t(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    if (valid) {
      const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
      valid = code >= smallest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    }
    if (valid) {
      out.push_back(code);
      i += std::size_t(length);
    } else {
      out.push_back(kReplacement);
      ++i;
    }
  }
  return out;
}

TTextLayout LayoutSpaceText(const TGLSpaceText& text, TGlyphCache& cache) {
  TTextLayout layout;
  if (text.Text.empty()) return layout;
  const bool bold = (text.Font.Style & fsBold) != 0;
  const bool italic = (text.Font.Style & fsItalic) != 0;
  TGlyphSet* set = cache.Acquire(text.Font.Name, bold, italic, text.Extrusion);
  if (!set) return layout;
  layout.Set = set;

  const std::u32string codes = DecodeUtf8(text.Text);
  layout.Glyphs.reserve(codes.size());
  double pen = 0, top = 0, bottom = 0;
  double inkLeft = 0, inkRight = 0, inkBottom = 0, inkTop = 0;
  for (const char32_t code : codes) {
    TGlyph& glyph = cache.Glyph(*set, code);
    layout.Glyphs.push_back({&glyph, float(pen)});
    if (glyph.HasInk()) {
      top = std::max(top, glyph.Top);
      bottom = std::min(bottom, glyph.Bottom);
      const double left = pen + glyph.Left, right = pen + glyph.Right;
      inkLeft = layout.HasInk ? std::min(inkLeft, left) : left;
      inkRight = layout.HasInk ? std::max(inkRight, right) : right;
      inkBottom = layout.HasInk ? std::min(inkBottom, glyph.Bottom) : glyph.Bottom;
      inkTop = layout.HasInk ? std::max(inkTop, glyph.Top) : glyph.Top;
      layout.HasInk = true;
    }
    pen += glyph.Advance;
  }
  layout.Width = float(pen);
  layout.Top = float(top);
  layout.Bottom = float(bottom);
  layout.Scale = text.TextHeight != 0 && top > 0 ? float(text.TextHeight / top) : 1.0f;
  if (!std::isfinite(layout.Scale)) layout.Scale = 1;

  switch (text.Adjust.Horz) {
    case haLeft: layout.ShiftX = 0; break;
    case haCenter: layout.ShiftX = float(-pen / 2); break;
    case haRight: layout.ShiftX = float(-pen); break;
  }
  switch (text.Adjust.Vert) {
    case vaTop: layout.ShiftY = float(-top); break;
    case vaCenter: layout.ShiftY = float(-(top + bottom) / 2); break;
    case vaBottom: layout.ShiftY = float(-bottom); break;
    case vaBaseLine: layout.ShiftY = 0; break;
  }

  if (layout.HasInk) {
    const double s = layout.Scale;
    const float depth = set->Key().Extrusion;
    const double x0 = (inkLeft + layout.ShiftX) * s, x1 = (inkRight + layout.ShiftX) * s;
    const double y0 = (inkBottom + layout.ShiftY) * s, y1 = (inkTop + layout.ShiftY) * s;
    layout.InkMin = {float(std::min(x0, x1)), float(std::min(y0, y1)), -depth};
    layout.InkMax = {float(std::max(x0, x1)), float(std::max(y0, y1)), 0};
  }
  return layout;
}
