#include "TextLayout.h"

#include <algorithm>
#include <cmath>

#include "GlyphCache.h"
#include "SpaceText.h"
#include "TextRuns.h"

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

namespace {

// Whether a font draws a cluster (a base character and the marks after it) by itself: it has
// every character, or the one they compose to (HarfBuzz composes them).
bool Draws(const TGlyphSet& set, const std::u32string& line, std::size_t begin, std::size_t end) {
  bool all = true;
  for (std::size_t i = begin; i < end && all; ++i) all = IsDefaultIgnorable(line[i]) || set.HasCharacter(line[i]);
  if (all) return true;
  const char32_t composed = ComposedCluster(line, begin, end);
  return composed != 0 && set.HasCharacter(composed);
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// Which font draws each character. A cluster stays in one font where one font draws it whole,
// so marks sit on their base letters: the text's font, else the fallback font for the first
// character it lacks. Otherwise each character goes to the text's font or, where it lacks it,
// to the system's fallback, a mark preferring its base's font. Ignorable and control characters
// are never looked for elsewhere: nothing draws them. Returns each character's index into `sets`.
std::vector<int> ChooseFonts(const std::u32string& line, TGlyphSet& set, TGlyphCache& cache,
                             std::vector<TGlyphSet*>& sets) {
  std::vector<TGlyphSet*> chosen(line.size(), nullptr);
  for (std::size_t begin = 0, end = 0; begin < line.size(); begin = end) {
    end = begin + 1;
    while (end < line.size() && ExtendsPrevious(line[end])) ++end;
    TGlyphSet* whole = nullptr;
    if (Draws(set, line, begin, end)) {
      whole = &set;
    } else if (end - begin > 1) {
      std::size_t lacking = begin;
      while (IsDefaultIgnorable(line[lacking]) || set.HasCharacter(line[lacking])) ++lacking;
      if (!IsControl(line[lacking])) {
        TGlyphSet* fallback = &cache.SetForCharacter(set, line[lacking]);
        if (Draws(*fallback, line, begin, end)) whole = fallback;
      }
    }
    for (std::size_t i = begin; i < end; ++i) {
      const char32_t code = line[i];
      if (whole) {
        chosen[i] = whole;
      } else if (i > begin && (IsDefaultIgnorable(code) || chosen[i - 1]->HasCharacter(code))) {
        chosen[i] = chosen[i - 1];
      } else if (IsDefaultIgnorable(code) || IsControl(code)) {
        chosen[i] = &set;
      } else {
        chosen[i] = &cache.SetForCharacter(set, code);
      }
    }
  }
  std::vector<int> fonts(line.size(), 0);
  sets.assign(1, &set);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto found = std::find(sets.begin(), sets.end(), chosen[i]);
    fonts[i] = int(found - sets.begin());
    if (found == sets.end()) sets.push_back(chosen[i]);
  }
  return fonts;
}

// A run as the font's character map and advances give it, for a face HarfBuzz can't read.
std::vector<TShapedGlyph> UnshapedRun(TGlyphSet& set, const std::u32string& line, const TTextRun& run) {
  std::vector<TShapedGlyph> glyphs;
  for (std::size_t i = run.Start; i < run.Start + run.Length; ++i) glyphs.push_back({set.GlyphIndex(line[i]), i, -1, 0, 0});
  if (run.RightToLeft()) std::reverse(glyphs.begin(), glyphs.end());
  return glyphs;
}

}  // namespace

std::vector<TShapedRun> ShapeLine(const std::u32string& line, TGlyphSet& set, TGlyphCache& cache) {
  std::vector<TGlyphSet*> sets;
  const std::vector<int> fonts = ChooseFonts(line, set, cache, sets);
  std::vector<TTextRun> runs = SplitRuns(BidiLevels(line), ResolvedScripts(line), fonts);
  ToVisualOrder(runs);
  std::vector<TShapedRun> shaped;
  shaped.reserve(runs.size());
  for (const TTextRun& run : runs) {
    TGlyphSet* runSet = sets[std::size_t(run.Font)];
    shaped.push_back({run, runSet, runSet->Shaper() ? ShapeRun(runSet->Shaper(), line, run) : UnshapedRun(*runSet, line, run)});
  }
  return shaped;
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
  for (const TShapedRun& run : ShapeLine(codes, *set, cache)) {
    const double unitsToEm = 1.0 / run.Set->UnitsPerEm();
    // Synthesised bold widens every advance as it thickens the outline.
    const int widening = run.Set->Key().Synthesis.Embolden ? EmboldenStrength(run.Set->UnitsPerEm()) : 0;
    for (const TShapedGlyph& shaped : run.Glyphs) {
      TGlyph& glyph = cache.Glyph(*run.Set, shaped.Index);
      const double x = pen + shaped.XOffset * unitsToEm, y = shaped.YOffset * unitsToEm;
      layout.Glyphs.push_back({&glyph, float(x), float(y)});
      if (glyph.HasInk()) {
        top = std::max(top, y + glyph.Top);
        bottom = std::min(bottom, y + glyph.Bottom);
        const double left = x + glyph.Left, right = x + glyph.Right;
        inkLeft = layout.HasInk ? std::min(inkLeft, left) : left;
        inkRight = layout.HasInk ? std::max(inkRight, right) : right;
        inkBottom = layout.HasInk ? std::min(inkBottom, y + glyph.Bottom) : y + glyph.Bottom;
        inkTop = layout.HasInk ? std::max(inkTop, y + glyph.Top) : y + glyph.Top;
        layout.HasInk = true;
      }
      if (shaped.XAdvance < 0) {
        pen += glyph.Advance;
      } else if (shaped.XAdvance != 0) {
        pen += double(shaped.XAdvance + widening) * unitsToEm;
      }
    }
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
