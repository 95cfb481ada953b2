#include "ButtonLayout.h"

#include <map>
#include <string>

#include "DialogKeys.h"
#include "EmbeddedResources.h"

namespace {

constexpr int kGlyphGap = 4;    // between the glyph and the caption
constexpr int kFocusInset = 4;  // from the button's edges to the focus rectangle

}  // namespace

TButtonLayout LayOutButton(TPixelSize button, TPixelSize text, TPixelSize glyph, bool pressed) {
  const int shift = pressed ? 1 : 0;
  const int glyphSpan = glyph.Width > 0 ? glyph.Width + (text.Width > 0 ? kGlyphGap : 0) : 0;
  TButtonLayout layout;
  layout.GlyphX = (button.Width - text.Width - glyphSpan) / 2 + shift;
  layout.GlyphY = (button.Height - glyph.Height) / 2 + shift;
  layout.TextX = layout.GlyphX + glyphSpan;
  layout.TextY = (button.Height - text.Height) / 2 + shift;
  layout.FocusX = layout.FocusY = kFocusInset;
  layout.FocusWidth = button.Width - 2 * kFocusInset;
  layout.FocusHeight = button.Height - 2 * kFocusInset;
  return layout;
}

const TRgbaPicture* ButtonGlyph(const TButton& button) {
  auto* bitButton = dynamic_cast<const TBitBtn*>(&button);
  if (!bitButton || (bitButton->GlyphResource.empty() && bitButton->Kind != bkOK)) return nullptr;
  static std::map<std::string, TRgbaPicture> decoded;  // by resource name; "": the check mark
  auto [entry, added] = decoded.try_emplace(bitButton->GlyphResource);
  TRgbaPicture& glyph = entry->second;
  if (added) {
    if (bitButton->GlyphResource.empty()) glyph = CheckMarkGlyph();
    else if (!DecodePicture(EmbeddedResource(bitButton->GlyphResource), 16, glyph, nullptr)) glyph = {};
  }
  return glyph.Width > 0 ? &glyph : nullptr;
}

bool ShowsAsDefault(TButton& button, const TControl* focused) {
  TForm* form = FormOfControl(&button);
  if (!form || DefaultButton(*form) != &button) return false;
  return !dynamic_cast<const TButton*>(focused);
}
