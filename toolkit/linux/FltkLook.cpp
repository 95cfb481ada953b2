#include "FltkLook.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>

#include <string>

#include "DpiScaling.h"
#include "System.h"

namespace {

Fl_Color Rgb(TColor c) { return fl_rgb_color(c.R, c.G, c.B); }

}  // namespace

Fl_Color FlColor(TColor color) { return Rgb(RgbOf(color)); }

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
  Fl_Tooltip::size(ScalePixels(11, kDesignDpi, System().MonitorDpi({})));  // as dense as the forms
  Fl_Tooltip::delay(0.5f);
}

void DrawFocusRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  fl_color(FL_BLACK);
  for (int i = x; i < x + w; i += 2) fl_point(i, y), fl_point(i, y + h - 1);
  for (int j = y; j < y + h; j += 2) fl_point(x, j), fl_point(x + w - 1, j);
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

void TFltkPainter::Fill(int x, int y, int w, int h, TColor color) { fl_rectf(x0_ + x, y0_ + y, w, h, Rgb(color)); }

TTextExtent TFltkPainter::MeasureText(const std::string& text, const TFont& font) {
  fl_font(FlFont(font), FlFontSize(font));
  return {int(fl_width(text.c_str()) + 0.5), fl_height()};
}

void TFltkPainter::DrawText(const std::string& text, const TFont& font, int x, int y) {
  DrawTextAt(text.c_str(), font, x0_ + x, y0_ + y);
}
