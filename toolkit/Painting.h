// The classic Windows look, drawn once for every backend: the palette the forms were designed
// on, and the frames of panels, group boxes and push buttons. A backend supplies only a painter
// that fills rectangles and measures and draws text.
#pragma once

#include <string>

#include "Forms.h"

// The classic grey scheme. Fixed rather than taken from the desktop: a desktop theme must not
// change the look of the clock's dialog.
constexpr TColor kButtonFace{212, 208, 200};
constexpr TColor kHighlight{255, 255, 255};
constexpr TColor kShadow{128, 128, 128};
constexpr TColor kDarkShadow{64, 64, 64};
constexpr TColor kPanelBorder{100, 100, 100};

// The colour itself, with a system colour resolved to the classic scheme.
TColor RgbOf(TColor color);

struct TTextExtent {
  int Width = 0, Height = 0;  // the height of a line, also for empty text
};

// The drawing primitives of one window system. Coordinates are relative to the painted control.
class TPainter {
 public:
  virtual ~TPainter() = default;
  // Fills w x h pixels at (x, y); only called with both above zero.
  virtual void Fill(int x, int y, int w, int h, TColor color) = 0;
  virtual TTextExtent MeasureText(const std::string& text, const TFont& font) = 0;
  // Text with its top-left corner at (x, y), in the font's face, size, colour and underline.
  virtual void DrawText(const std::string& text, const TFont& font, int x, int y) = 0;
};

// A one-pixel rectangle outline.
void DrawOutline(TPainter& painter, int x, int y, int w, int h, TColor color);
// A one-pixel bevel: light on the top and left edges, dark on the bottom and right (raised), or
// the other way round.
void DrawBevel(TPainter& painter, int x, int y, int w, int h, bool raised);
// A push button's face and edges; the caption is the caller's.
void DrawButtonFace(TPainter& painter, int x, int y, int w, int h, TColor face, bool pressed, bool isDefault);
// A panel of w x h: its colour, a single border, then the outer and inner bevels, each inside
// the one before.
void PaintPanel(TPainter& painter, const TPanel& panel, int w, int h);
// An engraved frame from half the caption's height down, the caption on it at the left.
void PaintGroupBox(TPainter& painter, const TGroupBox& group, int w, int h);
