/*
 * Turns the bytes of a PNG, icon or bitmap into top-down RGBA, and also draws the tick glyph and
 * resizes pictures. DecodePicture tells the format by the leading bytes; an icon is first narrowed
 * to one directory entry, whose bytes then go to the PNG or the bitmap decoder. The byte readers
 * check no bounds, so the lengths have to be compared before the reads that depend on them. Sides
 * are held to kMaxSide before pixel memory is allocated.
 */
#include "Pictures.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Failure.h"

namespace {

constexpr int kMaxSide = 4096;  // larger pictures are no icon or glyph: refuse, don't allocate

// Little-endian, whatever the machine's own order: bytes 0x28 0x00 give 40. The caller must know
// that at + 1 lies inside b.
std::uint32_t U16(std::string_view b, size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}
std::uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
std::int32_t S32(std::string_view b, size_t at) { return std::int32_t(U32(b, at)); }

bool IsPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }

bool DecodePng(std::string_view bytes, TRgbaPicture& picture, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return Fail(error, std::string("damaged PNG picture: ") + image.message);
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    // Reading stops before png_image_finish_read, which would otherwise release libpng's state, so
    // it is released here.
    png_image_free(&image);
    return Fail(error, "PNG picture of an unreasonable size");
  }
  // Set before PNG_IMAGE_SIZE, which computes the buffer from the format; libpng then converts
  // palette, grey or 16-bit pictures to these four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
    return Fail(error, std::string("damaged PNG picture: ") + image.message);
  picture = {int(image.width), int(image.height), std::move(rgba)};
  return true;
}

// A device-independent bitmap: BITMAPINFOHEADER, palette, pixel rows bottom-up (top-down when
// the height is negative). Icons store the height doubled and an AND mask after the colours.
// pixelsOffset: where the pixel rows start; 0 for right after the palette.
bool DecodeDib(std::string_view b, bool iconMask, size_t pixelsOffset, TRgbaPicture& picture, std::string* error) {
  // The fields read below reach up to byte 35, so 40 bytes cover them all.
  if (b.size() < 40 || U32(b, 0) < 40) return Fail(error, "damaged bitmap: header too short");
  const std::uint32_t headerSize = U32(b, 0);
  const std::int32_t width = S32(b, 4);
  std::int32_t height = S32(b, 8);
  const std::uint32_t bitCount = U16(b, 14), compression = U32(b, 16);
  std::uint32_t paletteSize = U32(b, 32);
  const bool topDown = height < 0;
  if (topDown) height = -height;
  // A 32 x 32 icon stores 64 here: 32 colour rows and 32 mask rows.
  if (iconMask) height /= 2;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return Fail(error, "bitmap of an unreasonable size");
  if (compression != 0) return Fail(error, "compressed bitmaps are not supported");
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
    return Fail(error, "bitmap with " + std::to_string(bitCount) + " bits a pixel is not supported");
  // Zero stands for the full palette, 16 entries at 4 bits. Above 8 bits pixels hold colours
  // themselves, so any stored count is dropped.
  if (bitCount <= 8 && paletteSize == 0) paletteSize = 1u << bitCount;
  if (bitCount > 8) paletteSize = 0;
  if (paletteSize > 256) return Fail(error, "damaged bitmap: palette too large");

  const size_t paletteAt = headerSize;
  const size_t pixelsAt = pixelsOffset ? pixelsOffset : paletteAt + size_t(paletteSize) * 4;
  if (paletteAt + size_t(paletteSize) * 4 > b.size()) return Fail(error, "damaged bitmap: palette cut short");
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, rounded up to 4
  // words, or 16 bytes. The mask has one bit a pixel and the same padding.
  const size_t stride = ((size_t(width) * bitCount + 31) / 32) * 4;
  const size_t maskStride = ((size_t(width) + 31) / 32) * 4;
  const size_t maskAt = pixelsAt + stride * size_t(height);
  if (pixelsAt > b.size() || maskAt > b.size()) return Fail(error, "damaged bitmap: pixels cut short");
  // A mask that is cut short is no error: the picture is decoded without it.
  const bool haveMask = iconMask && maskAt + maskStride * size_t(height) <= b.size();

  picture.Width = width;
  picture.Height = height;
  picture.Rgba.assign(size_t(width) * size_t(height) * 4, 255);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    // The stored row for output row y: in a bottom-up picture 16 high, y = 0 reads row 15. The
    // mask rows follow the same order.
    const size_t row = size_t(topDown ? y : height - 1 - y);
    const size_t rowAt = pixelsAt + row * stride;
    std::uint8_t* out = &picture.Rgba[size_t(y) * size_t(width) * 4];
    for (int x = 0; x < width; ++x, out += 4) {
      std::uint8_t blue = 0, green = 0, red = 0, alpha = 255;
      if (bitCount >= 24) {
        const size_t at = rowAt + size_t(x) * (bitCount / 8);
        blue = std::uint8_t(b[at]), green = std::uint8_t(b[at + 1]), red = std::uint8_t(b[at + 2]);
        if (bitCount == 32) alpha = std::uint8_t(b[at + 3]), anyAlpha |= alpha != 0;
      } else {
        const size_t bit = size_t(x) * bitCount;
        const unsigned byte = std::uint8_t(b[rowAt + bit / 8]);
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 is bit 8, so byte 1
        // shifted by 4; x = 3 is the same byte shifted by 0.
        const unsigned index = (byte >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
        // A palette may hold fewer colours than the bits can name; this keeps the read inside the
        // checked palette. The picture is partly filled by then, so callers must go by the return
        // value.
        if (index >= paletteSize) return Fail(error, "damaged bitmap: colour index outside the palette");
        const size_t entry = paletteAt + size_t(index) * 4;
        blue = std::uint8_t(b[entry]), green = std::uint8_t(b[entry + 1]), red = std::uint8_t(b[entry + 2]);
      }
      if (haveMask) {
        const unsigned maskByte = std::uint8_t(b[maskAt + row * maskStride + size_t(x) / 8]);
        // A set mask bit means clear. A 32-bit pixel keeps its own alpha here, since whether the
        // alpha bytes count is known only after the last pixel.
        if (maskByte & (0x80u >> (x % 8))) alpha = bitCount == 32 ? alpha : 0;
      }
      out[0] = red, out[1] = green, out[2] = blue, out[3] = alpha;
    }
  }
  // 32-bit pictures whose alpha bytes are all zero are opaque (old icons used the mask only).
  if (bitCount == 32 && !anyAlpha) {
    for (size_t i = 3; i < picture.Rgba.size(); i += 4) picture.Rgba[i] = 255;
    // With the alpha bytes discarded, the mask alone decides what is clear, hence this second pass
    // over it.
    if (haveMask) {
      for (int y = 0; y < height; ++y) {
        const size_t row = size_t(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
          const unsigned maskByte = std::uint8_t(b[maskAt + row * maskStride + size_t(x) / 8]);
          if (maskByte & (0x80u >> (x % 8))) picture.Rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] = 0;
        }
      }
    }
  }
  return true;
}

// Needs at least 6 bytes, which DecodePicture checks before calling.
bool DecodeIco(std::string_view b, int preferredSize, TRgbaPicture& picture, std::string* error) {
  const std::uint32_t count = U16(b, 4);
  if (count == 0) return Fail(error, "icon file holds no image");
  if (b.size() < 6 + size_t(count) * 16) return Fail(error, "damaged icon file: directory cut short");
  int best = -1, bestDistance = 0, bestDepth = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const size_t entry = 6 + size_t(i) * 16;
    // The width is a single byte, in which 0 means 256.
    const int width = std::uint8_t(b[entry]) ? std::uint8_t(b[entry]) : 256;
    const int depth = int(U16(b, entry + 6));
    const int distance = std::abs(width - preferredSize);
    // For a preferred 32, widths 16 and 48 are equally far, so the greater depth wins; at equal
    // depth the earlier entry stays.
    if (best < 0 || distance < bestDistance || (distance == bestDistance && depth > bestDepth))
      best = int(i), bestDistance = distance, bestDepth = depth;
  }
  const size_t entry = 6 + size_t(best) * 16;
  const size_t size = U32(b, entry + 8), offset = U32(b, entry + 12);
  // Subtracting after the first test avoids a sum of offset and size that could overflow.
  if (offset > b.size() || size > b.size() - offset) return Fail(error, "damaged icon file: image outside the file");
  const std::string_view image = b.substr(offset, size);
  return IsPng(image) ? DecodePng(image, picture, error) : DecodeDib(image, true, 0, picture, error);
}

}  // namespace

bool DecodePicture(std::string_view bytes, int preferredSize, TRgbaPicture& picture, std::string* error) {
  if (IsPng(bytes)) return DecodePng(bytes, picture, error);
  if (bytes.size() >= 6 && U16(bytes, 0) == 0 && U16(bytes, 2) == 1) return DecodeIco(bytes, preferredSize, picture, error);
  if (bytes.size() >= 14 && bytes[0] == 'B' && bytes[1] == 'M') {
    const size_t pixelsAt = U32(bytes, 10);
    // Offsets count from the file's start, while DecodeDib gets the bytes after the 14-byte file
    // header: 54 becomes 40. The test also keeps the result from being 0, which DecodeDib reads as
    // "right after the palette".
    if (pixelsAt < 14 + 40) return Fail(error, "damaged bitmap: pixels overlap the header");
    return DecodeDib(bytes.substr(14), false, pixelsAt - 14, picture, error);
  }
  return Fail(error, bytes.empty() ? "no picture data" : "unknown picture format");
}

TRgbaPicture CheckMarkGlyph() {
  TRgbaPicture tick{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 0)};
  auto set = [&tick](int px, int py) {
    std::uint8_t* p = &tick.Rgba[size_t(py * 16 + px) * 4];
    p[0] = 0, p[1] = 128, p[2] = 0, p[3] = 255;
  };
  // The short stroke falls from (3, 7) to (6, 10) and the long one rises from (7, 9) to (13, 3),
  // each doubled one pixel lower for thickness.
  for (int i = 0; i < 4; ++i) set(3 + i, 7 + i), set(3 + i, 8 + i);
  for (int i = 0; i < 7; ++i) set(7 + i, 9 - i), set(7 + i, 10 - i);
  return tick;
}

namespace {

// How much of the source cell [i, i + 1) the destination cell [d * ratio, (d + 1) * ratio) covers.
double Overlap(int i, double from, double to) { return std::max(0.0, std::min(to, i + 1.0) - std::max(from, double(i))); }

}  // namespace

TRgbaPicture ResizedPicture(const TRgbaPicture& picture, int width, int height) {
  if (picture.Width <= 0 || picture.Height <= 0 || width <= 0 || height <= 0) return {};
  if (width == picture.Width && height == picture.Height) return picture;
  TRgbaPicture resized{width, height, std::vector<std::uint8_t>(size_t(width) * height * 4)};
  // Old pixels per new pixel. Going from 3 to 2 gives 1.5: new pixel 0 takes old pixel 0 whole and
  // half of pixel 1.
  const double sx = double(picture.Width) / width, sy = double(picture.Height) / height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double sum[4] = {0, 0, 0, 0}, area = 0;
      // The upper bound is capped because rounding in (y + 1) * sy could reach one row past the
      // picture.
      for (int j = int(y * sy); j < std::min(picture.Height, int(std::ceil((y + 1) * sy))); ++j) {
        const double wy = Overlap(j, y * sy, (y + 1) * sy);
        for (int i = int(x * sx); i < std::min(picture.Width, int(std::ceil((x + 1) * sx))); ++i) {
          const double w = wy * Overlap(i, x * sx, (x + 1) * sx);
          const std::uint8_t* p = &picture.Rgba[(size_t(j) * picture.Width + i) * 4];
          const double alpha = w * p[3];  // colours weighted by opacity: clear pixels lend none
          for (int c = 0; c < 3; ++c) sum[c] += alpha * p[c];
          sum[3] += alpha;
          area += w;
        }
      }
      std::uint8_t* out = &resized.Rgba[(size_t(y) * width + x) * 4];
      // Dividing by the summed opacity undoes the weighting: an opaque red and a clear pixel in
      // equal parts give full red at alpha 128, not a darkened red.
      for (int c = 0; c < 3; ++c) out[c] = sum[3] > 0 ? std::uint8_t(std::lround(sum[c] / sum[3])) : 0;
      out[3] = area > 0 ? std::uint8_t(std::lround(sum[3] / area)) : 0;
    }
  }
  return resized;
}
