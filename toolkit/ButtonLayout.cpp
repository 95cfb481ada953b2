#include "ButtonLayout.h"

#include <map>
#include <string>

#include "DialogKeys.h"
#include "EmbeddedResources.h"

namespace {

// At 96 dots per inch.
constexpr int kGlyphGap = 4;    // between the glyph and the caption
constexpr int kFocusInset = 4;  // from the button's edges to the focus rectangle
constexpr int kGlyphSize = 16;

}  // namespace

TButtonLayout LayOutButton(TPixelSize button, TPixelSize text, TPixelSize glyph, bool pressed, int dpi) {
  const int shift = pressed ? 1 : 0;
  const int gap = ScalePixels(kGlyphGap, kDesignDpi, dpi), inset = ScalePixels(kFocusInset, kDesignDpi, dpi);
  const int glyphSpan = glyph.Width > 0 ? glyph.Width + (text.Width > 0 ? gap : 0) : 0;
  TButtonLayout layout;
  layout.GlyphX = (button.Width - text.Width - glyphSpan) / 2 + shift;
  layout.GlyphY = (button.Height - glyph.Height) / 2 + shift;
  layout.TextX = layout.GlyphX + glyphSpan;
  layout.TextY = (button.Height - text.Height) / 2 + shift;
  layout.FocusX = layout.FocusY = inset;
  layout.FocusWidth = button.Width - 2 * inset;
  layout.FocusHeight = button.Height - 2 * inset;
  return layout;
}

const TRgbaPicture* ButtonGlyph(const TButton& button) {
  auto* bitButton = dynamic_cast<const TBitBtn*>(&button);
  if (!bitButton || (bitButton->GlyphResource.empty() && bitButton->Kind != bkOK)) return nullptr;
  // By resource name ("": the check mark) and size.
  static std::map<std::pair<std::string, int>, TRgbaPicture> made;
  const int size = ScaledFor(button, kGlyphSize);
  auto [entry, added] = made.try_emplace({bitButton->GlyphResource, size});
  TRgbaPicture& glyph = entry->second;
  if (added) {
    if (bitButton->GlyphResource.empty()) glyph = CheckMarkGlyph();
    else if (!DecodePicture(EmbeddedResource(bitButton->GlyphResource), size, glyph, nullptr)) glyph = {};
    // A picture of another width (a PNG made for 16 pixels on a denser screen) is resized,
    // keeping its shape.
    if (glyph.Width > 0 && glyph.Width != size)
      glyph = ResizedPicture(glyph, size, ScalePixels(glyph.Height, glyph.Width, size));
  }
  return glyph.Width > 0 ? &glyph : nullptr;
}

bool ShowsAsDefault(TButton& button, const TControl* focused) {
  TForm* form = FormOfControl(&button);
  if (!form || DefaultButton(*form) != &button) return false;
  return !dynamic_cast<const TButton*>(focused);
}
