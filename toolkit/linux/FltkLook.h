// The classic Windows look on FLTK: system colours, the mapping of the forms' fonts, and the
// bevels, buttons and focus marks that FLTK's own boxes draw differently.
#pragma once

#include <FL/Enumerations.H>

#include "Forms.h"

Fl_Color FlColor(TColor color);
Fl_Font FlFont(const TFont& font);
int FlFontSize(const TFont& font);  // pixels
// Makes font the current drawing font (face, size and colour).
void SetDrawFont(const TFont& font);

// Global settings once the display is open: the grey, the base scheme, tooltip colours.
void ApplyLookDefaults();

// A one-pixel bevel: light on the top and left edges, dark on the bottom and right (raised),
// or the other way round.
void DrawBevel(int x, int y, int w, int h, bool raised);
// A one-pixel rectangle outline.
void DrawOutline(int x, int y, int w, int h, Fl_Color color);
// The dotted rectangle round the focused control's contents.
void DrawFocusRect(int x, int y, int w, int h);
// A push button's face and edges; caption drawing is left to the caller.
void DrawButtonFace(int x, int y, int w, int h, Fl_Color face, bool pressed, bool isDefault);
// Text at the top-left corner of a box, with an underline when the font asks for one.
void DrawTextAt(const char* text, const TFont& font, int x, int y);
