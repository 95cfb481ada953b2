/*
 * Paints an owner-drawn button in layers, face, glyph, caption and focus mark, and invalidates the
 * button windows throughout a tree of controls.
 */
#include "Win32Buttons.h"

#include "ButtonLayout.h"
#include "DialogKeys.h"
#include "Win32Look.h"
#include "Win32Pictures.h"

void DrawButton(const DRAWITEMSTRUCT& item, TButton& button) {
  HDC dc = item.hDC;
  const int w = item.rcItem.right - item.rcItem.left, h = item.rcItem.bottom - item.rcItem.top;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0, focused = GetFocus() == item.hwndItem;
  const COLORREF face = ColorRef(button.Color);
  TGdiPainter painter(dc);
  DrawButtonFace(painter, 0, 0, w, h, button.Color, pressed,
                 focused || ShowsAsDefault(button, ControlOfWindow(GetFocus())));
  const std::string caption = ButtonCaption(button);
  const TFont& font = button.EffectiveFont();
  const TTextExtent text = painter.MeasureText(caption, font);
  const TRgbaPicture* glyph = ButtonGlyph(button);
  // Without a glyph an empty size goes in; the caption is measured first because the layout needs
  // its extent.
  const TButtonLayout layout = LayOutButton({w, h}, {text.Width, text.Height},
                                            glyph ? TPixelSize{glyph->Width, glyph->Height} : TPixelSize{}, pressed,
                                            DpiOf(button));
  if (glyph) DrawPictureOver(dc, layout.GlyphX, layout.GlyphY, *glyph, face);
  painter.DrawText(caption, font, layout.TextX, layout.TextY);
  if (focused) {
    const RECT mark{layout.FocusX, layout.FocusY, layout.FocusX + layout.FocusWidth, layout.FocusY + layout.FocusHeight};
    // DrawFocusRect XORs its dots, so a second call on the same rectangle would erase them; the
    // face painted above gives it a fresh ground.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, face);
    DrawFocusRect(dc, &mark);
  }
}

void RedrawButtons(const TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Control(i);
    // A null peer fails the cast too, and a peer without a window is passed over.
    if (auto* peer = dynamic_cast<TWin32ButtonPeer*>(c->Peer()); peer && peer->Window())
      InvalidateRect(peer->Window(), nullptr, FALSE);
    // Tested apart from the peer, so nested containers are searched at any depth.
    if (auto* container = dynamic_cast<const TWinControl*>(c)) RedrawButtons(*container);
  }
}
