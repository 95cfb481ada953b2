// Pictures on Win32: window icons of decoded pictures, and pixel arrays drawn into a device
// context.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Pictures.h"
#include "PlatformTypes.h"

// An icon of the picture (its alpha as the icon's transparency); nullptr when GDI refuses.
HICON IconOfPicture(const TRgbaPicture& picture);

// RGB pixels (top row first, 3 bytes a pixel) at natural size with the top-left corner at
// (x, y), cut off after clipWidth x clipHeight pixels.
void DrawRgbPixels(HDC dc, int x, int y, int clipWidth, int clipHeight, int width, int height,
                   const std::vector<std::uint8_t>& rgb);
// The picture blended over a plain background colour, at (x, y).
void DrawPictureOver(HDC dc, int x, int y, const TRgbaPicture& picture, COLORREF background);
