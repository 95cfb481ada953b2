#include "FltkLook.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>

#include <string>

namespace {

constexpr TColor kButtonFace{212, 208, 200};
constexpr TColor kHighlight{255, 255, 255};
constexpr TColor kShadow{128, 128, 128};
constexpr TColor kDarkShadow{64, 64, 64};

Fl_Color Rgb(TColor c) { return fl_rgb_color(c.R, c.G, c.B); }

}  // namespace

Fl_Color FlColor(TColor color) {
  if (!color.System) return Rgb(color);
  switch (TSystemColor(color.R)) {
    case clBtnFaceIndex: return Rgb(kButtonFace);
    case clWindowTextIndex: return fl_rgb_color(0, 0, 0);
    case clWindowIndex: return fl_rgb_color(255, 255, 255);
    case clGradientActiveCaptionIndex: return fl_rgb_color(166, 202, 240);
  }
  return Rgb(kButtonFace);
}

Fl_Font FlFont(const TFont& font) {
  // Every face the forms use is a sans serif; FLTK's Helvetica maps to the desktop's one.
  return font.Bold ? FL_HELVETICA_BOLD : FL_HELVETICA;
}

int FlFontSize(const TFont& font) {
  // Negative heights give the character height in pixels; positive ones the cell height, of
  // which the character is about four fifths.
  if (font.Height < 0) return -font.Height;
  if (font.Height > 0) return font.Height * 4 / 5;
  return 11;
}

void SetDrawFont(const TFont& font) {
  fl_font(FlFont(font), FlFontSize(font));
  fl_color(FlColor(font.Color));
}

void ApplyLookDefaults() {
  Fl::scheme("base");
  Fl::background(kButtonFace.R, kButtonFace.G, kButtonFace.B);
  Fl::background2(255, 255, 255);
  Fl::foreground(0, 0, 0);
  Fl_Tooltip::color(fl_rgb_color(255, 255, 225));
  Fl_Tooltip::textcolor(FL_BLACK);
  Fl_Tooltip::font(FL_HELVETICA);
  Fl_Tooltip::size(11);
  Fl_Tooltip::delay(0.5f);
}

void DrawBevel(int x, int y, int w, int h, bool raised) {
  if (w <= 0 || h <= 0) return;
  fl_color(Rgb(raised ? kHighlight : kShadow));
  fl_xyline(x, y, x + w - 1);
  fl_yxline(x, y, y + h - 1);
  fl_color(Rgb(raised ? kShadow : kHighlight));
  fl_xyline(x, y + h - 1, x + w - 1);
  fl_yxline(x + w - 1, y, y + h - 1);
}

void DrawOutline(int x, int y, int w, int h, Fl_Color color) {
  if (w <= 0 || h <= 0) return;
  fl_color(color);
  fl_rect(x, y, w, h);
}

void DrawFocusRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  fl_color(FL_BLACK);
  for (int i = x; i < x + w; i += 2) fl_point(i, y), fl_point(i, y + h - 1);
  for (int j = y; j < y + h; j += 2) fl_point(x, j), fl_point(x + w - 1, j);
}

void DrawButtonFace(int x, int y, int w, int h, Fl_Color face, bool pressed, bool isDefault) {
  fl_rectf(x, y, w, h, face);
  if (isDefault) {
    DrawOutline(x, y, w, h, FL_BLACK);
    x += 1, y += 1, w -= 2, h -= 2;
  }
  if (pressed) {
    DrawOutline(x, y, w, h, Rgb(kShadow));
    return;
  }
  // Outer ring: white over near-black; inner ring: face light over grey.
  fl_color(Rgb(kHighlight));
  fl_xyline(x, y, x + w - 2);
  fl_yxline(x, y, y + h - 2);
  fl_color(Rgb(kDarkShadow));
  fl_xyline(x, y + h - 1, x + w - 1);
  fl_yxline(x + w - 1, y, y + h - 1);
  fl_color(Rgb(kShadow));
  fl_xyline(x + 1, y + h - 2, x + w - 2);
  fl_yxline(x + w - 2, y + 1, y + h - 2);
}

void DrawTextAt(const char* text, const TFont& font, int x, int y) {
  SetDrawFont(font);
  const int baseline = y + fl_height() - fl_descent();
  fl_draw(text, x, baseline);
  if (font.Underline) {
    const int width = int(fl_width(text) + 0.5);
    fl_xyline(x, baseline + 1, x + width - 1);
  }
}
