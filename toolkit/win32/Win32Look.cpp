#include "Win32Look.h"

#include <map>
#include <tuple>

namespace {

constexpr COLORREF kButtonFace = RGB(212, 208, 200);
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kDarkShadow = RGB(64, 64, 64);

void HorizontalLine(HDC dc, int x1, int x2, int y, COLORREF color) { FillArea(dc, x1, y, x2 - x1 + 1, 1, color); }
void VerticalLine(HDC dc, int x, int y1, int y2, COLORREF color) { FillArea(dc, x, y1, 1, y2 - y1 + 1, color); }

}  // namespace

COLORREF ColorRef(TColor color) {
  if (!color.System) return RGB(color.R, color.G, color.B);
  // Fixed rather than GetSysColor: the forms were designed on the classic grey, and a desktop
  // theme must not change the look of the clock's dialog.
  switch (TSystemColor(color.R)) {
    case clBtnFaceIndex: return kButtonFace;
    case clWindowTextIndex: return RGB(0, 0, 0);
    case clWindowIndex: return RGB(255, 255, 255);
    case clGradientActiveCaptionIndex: return RGB(166, 202, 240);
  }
  return kButtonFace;
}

HFONT FontHandle(const TFont& font) {
  static std::map<std::tuple<std::string, int, bool, bool>, HFONT> fonts;
  const auto key = std::make_tuple(font.Name, font.Height, font.Bold, font.Underline);
  if (auto found = fonts.find(key); found != fonts.end()) return found->second;
  // A negative height is the character height in pixels, as LOGFONT takes it; a missing face
  // (no "MS Sans Serif" under Wine) is replaced by GDI's nearest sans serif.
  HFONT handle = CreateFontA(font.Height ? font.Height : -11, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE,
                             font.Underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, font.Name.c_str());
  if (!handle) handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  fonts[key] = handle;
  return handle;
}

void FillArea(HDC dc, int x, int y, int w, int h, COLORREF color) {
  if (w <= 0 || h <= 0) return;
  const RECT area{x, y, x + w, y + h};
  // ExtTextOut with an opaque rectangle fills without a brush to make and free.
  SetBkColor(dc, color);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

void DrawBevel(HDC dc, int x, int y, int w, int h, bool raised) {
  if (w <= 0 || h <= 0) return;
  const COLORREF topLeft = raised ? kHighlight : kShadow, bottomRight = raised ? kShadow : kHighlight;
  HorizontalLine(dc, x, x + w - 1, y, topLeft);
  VerticalLine(dc, x, y, y + h - 1, topLeft);
  HorizontalLine(dc, x, x + w - 1, y + h - 1, bottomRight);
  VerticalLine(dc, x + w - 1, y, y + h - 1, bottomRight);
}

void DrawOutline(HDC dc, int x, int y, int w, int h, COLORREF color) {
  if (w <= 0 || h <= 0) return;
  HorizontalLine(dc, x, x + w - 1, y, color);
  HorizontalLine(dc, x, x + w - 1, y + h - 1, color);
  VerticalLine(dc, x, y, y + h - 1, color);
  VerticalLine(dc, x + w - 1, y, y + h - 1, color);
}

void DrawButtonFace(HDC dc, int x, int y, int w, int h, COLORREF face, bool pressed, bool isDefault) {
  FillArea(dc, x, y, w, h, face);
  if (isDefault) {
    DrawOutline(dc, x, y, w, h, RGB(0, 0, 0));
    x += 1, y += 1, w -= 2, h -= 2;
  }
  if (pressed) {
    DrawOutline(dc, x, y, w, h, kShadow);
    return;
  }
  // Outer ring: white over near-black; inner ring: face light over grey.
  HorizontalLine(dc, x, x + w - 2, y, kHighlight);
  VerticalLine(dc, x, y, y + h - 2, kHighlight);
  HorizontalLine(dc, x, x + w - 1, y + h - 1, kDarkShadow);
  VerticalLine(dc, x + w - 1, y, y + h - 1, kDarkShadow);
  HorizontalLine(dc, x + 1, x + w - 2, y + h - 2, kShadow);
  VerticalLine(dc, x + w - 2, y + 1, y + h - 2, kShadow);
}

void DrawTextAt(HDC dc, const std::string& text, const TFont& font, int x, int y) {
  HGDIOBJ old = SelectObject(dc, FontHandle(font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorRef(font.Color));
  RECT area{x, y, x + 1, y + 1};
  DrawTextA(dc, text.c_str(), int(text.size()), &area, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_NOCLIP);
  SelectObject(dc, old);
}

SIZE TextExtent(HDC dc, const std::string& text, const TFont& font) {
  HGDIOBJ old = SelectObject(dc, FontHandle(font));
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  if (text.empty()) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    size.cy = metrics.tmHeight;
  }
  SelectObject(dc, old);
  return size;
}
