// The classic Windows look drawn with GDI: colours of the forms, their fonts, and the bevels,
// buttons and focus marks of the controls that this backend paints itself.
#pragma once

#include "Forms.h"

COLORREF ColorRef(TColor color);
// A font for the TFont, made once and kept for the program's life (a dialog uses a handful).
HFONT FontHandle(const TFont& font);

void FillArea(HDC dc, int x, int y, int w, int h, COLORREF color);
// A one-pixel bevel: light on the top and left edges, dark on the bottom and right (raised),
// or the other way round.
void DrawBevel(HDC dc, int x, int y, int w, int h, bool raised);
void DrawOutline(HDC dc, int x, int y, int w, int h, COLORREF color);
// A push button's face and edges; the caption is the caller's.
void DrawButtonFace(HDC dc, int x, int y, int w, int h, COLORREF face, bool pressed, bool isDefault);
// Text with its top-left corner at (x, y), in the font's face, size, colour and underline.
void DrawTextAt(HDC dc, const std::string& text, const TFont& font, int x, int y);
// The text's width and height in the font.
SIZE TextExtent(HDC dc, const std::string& text, const TFont& font);
