// The classic Windows look on FLTK: the forms' colours and fonts, the focus mark, and the
// painter through which the shared frames of Painting.h are drawn.
#pragma once

#include <FL/Enumerations.H>

#include <string>

#include "Forms.h"
#include "Painting.h"

Fl_Color FlColor(TColor color);
Fl_Font FlFont(const TFont& font);
int FlFontSize(const TFont& font);  // pixels
// Makes font the current drawing font (face, size and colour).
void SetDrawFont(const TFont& font);

// Global settings once the display is open: the grey, the base scheme, tooltip colours.
void ApplyLookDefaults();

// The dotted rectangle round the focused control's contents.
void DrawFocusRect(int x, int y, int w, int h);
// Text at the top-left corner of a box, with an underline when the font asks for one.
void DrawTextAt(const char* text, const TFont& font, int x, int y);

// Paints in the current FLTK drawing context with (x0, y0) as the origin: a widget's corner in
// its window.
class TFltkPainter : public TPainter {
 public:
  TFltkPainter(int x0, int y0) : x0_(x0), y0_(y0) {}
  void Fill(int x, int y, int w, int h, TColor color) override;
  TTextExtent MeasureText(const std::string& text, const TFont& font) override;
  void DrawText(const std::string& text, const TFont& font, int x, int y) override;

 private:
  int x0_, y0_;
};
