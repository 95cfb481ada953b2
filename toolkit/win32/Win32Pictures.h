// Pictures on Win32: the built-in PNG resources decoded for window icons and button glyphs, and
// pixel arrays drawn into a device context.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PlatformTypes.h"

struct TRgbaPicture {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgba;  // top row first, 4 bytes a pixel, straight alpha
};

// A PNG picture; false with a message in *error (may be nullptr) when the bytes are no PNG or
// are damaged.
bool DecodePngPicture(std::string_view bytes, TRgbaPicture& picture, std::string* error);
// An icon of the picture (its alpha as the icon's transparency); nullptr when GDI refuses.
HICON IconOfPicture(const TRgbaPicture& picture);

// RGB pixels (top row first, 3 bytes a pixel) at natural size with the top-left corner at
// (x, y), cut off after clipWidth x clipHeight pixels.
void DrawRgbPixels(HDC dc, int x, int y, int clipWidth, int clipHeight, int width, int height,
                   const std::vector<std::uint8_t>& rgb);
// The picture blended over a plain background colour, at (x, y).
void DrawPictureOver(HDC dc, int x, int y, const TRgbaPicture& picture, COLORREF background);
