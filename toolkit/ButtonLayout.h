// What a push button shows and where: the glyph left of the caption, the two centred together
// and a pixel down and right while pressed, the focus rectangle inside the edges; which glyph a
// bit-button shows; when the default button draws its heavy frame. A backend measures the
// caption, then draws the face (Painting.h), the glyph, the caption and the focus rectangle at
// these places.
#pragma once

#include "DpiScaling.h"
#include "Forms.h"
#include "Pictures.h"

struct TPixelSize {
  int Width = 0, Height = 0;
};

// Places relative to the button's top-left corner, in pixels.
struct TButtonLayout {
  int GlyphX = 0, GlyphY = 0;  // the glyph's top-left corner
  int TextX = 0, TextY = 0;    // the caption's top-left corner
  int FocusX = 0, FocusY = 0, FocusWidth = 0, FocusHeight = 0;
  friend bool operator==(const TButtonLayout&, const TButtonLayout&) = default;
};

// text: the caption's measure (width 0: no caption, so no gap after the glyph); glyph: 0 x 0
// for none. Odd space left over goes to the right and bottom. dpi: the form's dots per inch,
// which the gap and the focus rectangle's inset grow with.
TButtonLayout LayOutButton(TPixelSize button, TPixelSize text, TPixelSize glyph, bool pressed, int dpi);

// The glyph a bit-button shows: its GlyphResource decoded at 16 pixels, or the toolkit's check
// mark for a bkOK button without one, at 16 pixels grown with its form's dots per inch; nullptr
// for other buttons and for a picture that does not decode. Each picture is made once a size
// and kept for the program's life.
const TRgbaPicture* ButtonGlyph(const TButton& button);

// The default button draws its heavy frame also without the focus, while the focus (focused:
// the control that has it, nullptr for none) is not on another push button.
bool ShowsAsDefault(TButton& button, const TControl* focused);
