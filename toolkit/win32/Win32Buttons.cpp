#include "Win32Buttons.h"

#include "DialogKeys.h"
#include "EmbeddedResources.h"
#include "Win32Look.h"

namespace {

// The default button looks active while no other button has the focus.
bool ShowsAsDefault(TButton& button) {
  TForm* form = FormOfControl(&button);
  if (!form || DefaultButton(*form) != &button) return false;
  return !dynamic_cast<TButton*>(ControlOfWindow(GetFocus()));
}

}  // namespace

const TRgbaPicture* TWin32ButtonPeer::Glyph() {
  auto* bitButton = dynamic_cast<const TBitBtn*>(&control_);
  if (!bitButton) return nullptr;
  if (!glyphLoaded_) {
    glyphLoaded_ = true;
    if (!bitButton->GlyphResource.empty()) {
      if (!DecodePicture(EmbeddedResource(bitButton->GlyphResource), 16, glyph_, nullptr)) glyph_ = {};
    } else if (bitButton->Kind == bkOK) {
      glyph_ = CheckMarkGlyph();
    }
  }
  return glyph_.Width > 0 ? &glyph_ : nullptr;
}

void DrawButton(const DRAWITEMSTRUCT& item, TButton& button) {
  auto* peer = dynamic_cast<TWin32ButtonPeer*>(button.Peer());
  HDC dc = item.hDC;
  const int w = item.rcItem.right - item.rcItem.left, h = item.rcItem.bottom - item.rcItem.top;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0, focused = GetFocus() == item.hwndItem;
  const COLORREF face = ColorRef(button.Color);
  TGdiPainter painter(dc);
  DrawButtonFace(painter, 0, 0, w, h, button.Color, pressed, focused || ShowsAsDefault(button));
  const std::string caption = ButtonCaption(button);
  const TFont& font = button.EffectiveFont();
  const SIZE text = TextExtent(dc, caption, font);
  const int shift = pressed ? 1 : 0;
  const TRgbaPicture* glyph = peer ? peer->Glyph() : nullptr;
  const int glyphWidth = glyph ? glyph->Width + (caption.empty() ? 0 : 4) : 0;
  int left = (w - text.cx - glyphWidth) / 2 + shift;
  if (glyph) {
    DrawPictureOver(dc, left, (h - glyph->Height) / 2 + shift, *glyph, face);
    left += glyphWidth;
  }
  DrawTextAt(dc, caption, font, left, (h - text.cy) / 2 + shift);
  if (focused) {
    const RECT mark{4, 4, w - 4, h - 4};
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, face);
    DrawFocusRect(dc, &mark);
  }
}

void RedrawButtons(const TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Control(i);
    if (auto* peer = dynamic_cast<TWin32ButtonPeer*>(c->Peer()); peer && peer->Window())
      InvalidateRect(peer->Window(), nullptr, FALSE);
    if (auto* container = dynamic_cast<const TWinControl*>(c)) RedrawButtons(*container);
  }
}
