// The classic Windows look on GDI: the forms' colours and fonts, and the painter through which
// the shared frames of Painting.h are drawn.
#pragma once

#include "Forms.h"
#include "Painting.h"

COLORREF ColorRef(TColor color);
// A font for the TFont, made once and kept for the program's life (a dialog uses a handful).
HFONT FontHandle(const TFont& font);

void FillArea(HDC dc, int x, int y, int w, int h, COLORREF color);
// Text with its top-left corner at (x, y), in the font's face, size, colour and underline.
void DrawTextAt(HDC dc, const std::string& text, const TFont& font, int x, int y);
// The text's width and height in the font.
SIZE TextExtent(HDC dc, const std::string& text, const TFont& font);

// Paints into a device context, coordinates as the context has them.
class TGdiPainter : public TPainter {
 public:
  explicit TGdiPainter(HDC dc) : dc_(dc) {}
  void Fill(int x, int y, int w, int h, TColor color) override;
  TTextExtent MeasureText(const std::string& text, const TFont& font) override;
  void DrawText(const std::string& text, const TFont& font, int x, int y) override;

 private:
  HDC dc_;
};
