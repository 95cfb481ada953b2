/*
 * Turns the toolkit's colours, fonts and texts into GDI calls. Measuring and drawing take their
 * font from the same cache and convert UTF-8 in the same way, so a measured size fits the text
 * drawn later. The painter class just forwards to the free functions with its device context.
 */
#include "Win32Look.h"

#include <map>
#include <tuple>

#include "UnicodeText.h"

COLORREF ColorRef(TColor color) {
  const TColor rgb = RgbOf(color);
  return RGB(rgb.R, rgb.G, rgb.B);
}

// Callers must not delete the handle, since later calls return the same one. Colour is left out of
// the key because GDI keeps it in the device context, so a red and a black text can share a font.
// A height of 0 is made as -11.
HFONT FontHandle(const TFont& font) {
  static std::map<std::tuple<std::string, int, bool, bool>, HFONT> fonts;
  const auto key = std::make_tuple(font.Name, font.Height, font.Bold, font.Underline);
  if (auto found = fonts.find(key); found != fonts.end()) return found->second;
  // A negative height is the character height in pixels, as LOGFONT takes it; a missing face
  // (no "MS Sans Serif" under Wine) is replaced by GDI's nearest sans serif.
  HFONT handle = CreateFontW(font.Height ? font.Height : -11, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE,
                             font.Underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, WideFromUtf8(font.Name).c_str());
  if (!handle) handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // The stock fallback is cached as well, so a font that failed once is not tried again.
  fonts[key] = handle;
  return handle;
}

void FillArea(HDC dc, int x, int y, int w, int h, COLORREF color) {
  if (w <= 0 || h <= 0) return;
  // The right and bottom edges are exclusive: x = 10 with w = 5 fills columns 10 to 14.
  const RECT area{x, y, x + w, y + h};
  // ExtTextOut with an opaque rectangle fills without a brush to make and free.
  SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

void DrawTextAt(HDC dc, const std::string& text, const TFont& font, int x, int y) {
  HGDIOBJ old = SelectObject(dc, FontHandle(font));
  // Needed because FillArea leaves its colour as the background colour, which opaque text would
  // paint behind the letters.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorRef(font.Color));
  // Only the corner matters: DT_NOCLIP lets the text run past this one-pixel rectangle.
  RECT area{x, y, x + 1, y + 1};
  const std::wstring wide = WideFromUtf8(text);
  DrawTextW(dc, wide.c_str(), int(wide.size()), &area, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_NOCLIP);
  // The cached font must not stay selected in a device context that its owner may delete.
  SelectObject(dc, old);
}

SIZE TextExtent(HDC dc, const std::string& text, const TFont& font) {
  HGDIOBJ old = SelectObject(dc, FontHandle(font));
  SIZE size{0, 0};
  const std::wstring wide = WideFromUtf8(text);
  GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
  // An empty string measures 0 high, so the font's line height is used instead and an empty line
  // keeps its height; the width stays 0.
  if (text.empty()) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    size.cy = metrics.tmHeight;
  }
  SelectObject(dc, old);
  return size;
}

void TGdiPainter::Fill(int x, int y, int w, int h, TColor color) { FillArea(dc_, x, y, w, h, ColorRef(color)); }

TTextExtent TGdiPainter::MeasureText(const std::string& text, const TFont& font) {
  const SIZE size = TextExtent(dc_, text, font);
  return {int(size.cx), int(size.cy)};
}

void TGdiPainter::DrawText(const std::string& text, const TFont& font, int x, int y) { DrawTextAt(dc_, text, font, x, y); }
