/*
 * Converts top-row-first RGB and RGBA pixels into the layouts GDI takes, for window icons and for
 * direct drawing. Both drawing functions build padded 24-bit rows and hand them over with a
 * matching bitmap header; transparency is worked into the colours beforehand, as those rows carry
 * no alpha. The icon path keeps the alpha, in a 32-bit bitmap of its own.
 */
#include "Win32Pictures.h"

#include <algorithm>

namespace {

// The width and bit count must match the rows passed along with this header, as GDI derives the
// row length from them.
BITMAPINFO TopDownBitmapInfo(int width, int height, int bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: the first row is the top one
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = WORD(bits);
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// GDI wants blue, green, red and rows padded to four bytes.
std::vector<std::uint8_t> BgrRows(int width, int height, const std::uint8_t* pixels, int bytesPerPixel,
                                  COLORREF background) {
  // Rounds the row up to a multiple of four: 5 pixels take 15 bytes and become 16, while 4 pixels
  // take 12 and stay 12.
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  std::vector<std::uint8_t> rows(stride * size_t(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* in = pixels + (size_t(y) * size_t(width) + size_t(x)) * size_t(bytesPerPixel);
      std::uint8_t* out = &rows[size_t(y) * stride + size_t(x) * 3];
      // Three-byte pixels count as opaque, which makes the blend return the colour unchanged and
      // the background irrelevant.
      const unsigned alpha = bytesPerPixel == 4 ? in[3] : 255;
      // A weighted mean, rounded down: 200 over 100 with alpha 128 gives (200 * 128 + 100 * 127) /
      // 255 = 150.
      auto blend = [alpha](unsigned over, unsigned under) { return std::uint8_t((over * alpha + under * (255 - alpha)) / 255); };
      out[0] = blend(in[2], GetBValue(background));
      out[1] = blend(in[1], GetGValue(background));
      out[2] = blend(in[0], GetRValue(background));
    }
  }
  return rows;
}

}  // namespace

// The caller owns the icon returned and has to destroy it.
HICON IconOfPicture(const TRgbaPicture& picture) {
  // A 32-bit colour bitmap whose alpha the icon takes over; the mask is required all the same,
  // though unused where the colours carry alpha.
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = picture.Width;
  // A negative height puts the top row first, the order in which the picture's pixels are copied
  // below.
  header.bV5Height = -picture.Height;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  // Stored low byte first, these masks mean blue, green, red, alpha in memory, which is why the
  // loop below swaps red and blue.
  header.bV5RedMask = 0x00FF0000, header.bV5GreenMask = 0x0000FF00, header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!color || !bits) return nullptr;
  auto* out = static_cast<std::uint8_t*>(bits);
  for (size_t i = 0; i + 3 < picture.Rgba.size(); i += 4) {
    out[i] = picture.Rgba[i + 2], out[i + 1] = picture.Rgba[i + 1], out[i + 2] = picture.Rgba[i];
    out[i + 3] = picture.Rgba[i + 3];
  }
  HBITMAP mask = CreateBitmap(picture.Width, picture.Height, 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect makes its own copies of both bitmaps, so these are deleted whether or not
  // it succeeded.
  DeleteObject(mask);
  DeleteObject(color);
  return icon;
}

void DrawRgbPixels(HDC dc, int x, int y, int clipWidth, int clipHeight, int width, int height,
                   const std::vector<std::uint8_t>& rgb) {
  // An array too short for the stated size draws nothing, which keeps the row copies below inside
  // it.
  if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * size_t(height) * 3) return;
  const int shownWidth = std::min(width, clipWidth), shownHeight = std::min(height, clipHeight);
  if (shownWidth <= 0 || shownHeight <= 0) return;
  // Cut first: a partial source rectangle of a top-down bitmap counts its rows from the bottom.
  std::vector<std::uint8_t> shown(size_t(shownWidth) * size_t(shownHeight) * 3);
  // Keeps the left part of each row: with width 100 and clipWidth 40, the first 120 bytes of every
  // 300 are copied. The result is packed without gaps, so the clipped size serves as the picture
  // size from here on.
  for (int row = 0; row < shownHeight; ++row)
    std::copy_n(&rgb[size_t(row) * size_t(width) * 3], size_t(shownWidth) * 3, &shown[size_t(row) * size_t(shownWidth) * 3]);
  const std::vector<std::uint8_t> rows = BgrRows(shownWidth, shownHeight, shown.data(), 3, 0);
  const BITMAPINFO info = TopDownBitmapInfo(shownWidth, shownHeight, 24);
  SetDIBitsToDevice(dc, x, y, DWORD(shownWidth), DWORD(shownHeight), 0, 0, 0, UINT(shownHeight), rows.data(), &info,
                    DIB_RGB_COLORS);
}

// The background has to be the colour already on screen there, since the picture's whole rectangle
// is overwritten, transparent pixels included. Rgba must hold four bytes for each pixel of Width x
// Height.
void DrawPictureOver(HDC dc, int x, int y, const TRgbaPicture& picture, COLORREF background) {
  if (picture.Width <= 0 || picture.Height <= 0) return;
  const std::vector<std::uint8_t> rows = BgrRows(picture.Width, picture.Height, picture.Rgba.data(), 4, background);
  const BITMAPINFO info = TopDownBitmapInfo(picture.Width, picture.Height, 24);
  SetDIBitsToDevice(dc, x, y, DWORD(picture.Width), DWORD(picture.Height), 0, 0, 0, UINT(picture.Height), rows.data(),
                    &info, DIB_RGB_COLORS);
}
