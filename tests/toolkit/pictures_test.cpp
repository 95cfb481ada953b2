// Decoding the built-in pictures the window backend shows: icons, bitmaps and PNG.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Pictures.h"

namespace {

using Bytes = std::string;

// Builds small icon, bitmap and PNG files in memory and compares what DecodePicture makes of them,
// pixel by pixel, as red, green, blue and alpha with the top row first. The helpers stack up:
// Put16 and Put32 write little-endian numbers, DibHeader uses them for an image's header, and
// IconFile wraps finished images in a directory. The last test damages such files and expects a
// refusal with a message.
void Put16(Bytes& b, unsigned v) { b += char(v & 0xff), b += char((v >> 8) & 0xff); }
void Put32(Bytes& b, std::uint32_t v) { Put16(b, v & 0xffff), Put16(b, v >> 16); }

// BITMAPINFOHEADER; height as stored (icons store it doubled).
Bytes DibHeader(int width, int storedHeight, int bitCount, int paletteSize) {
  // The fields have to stay in this order and fill exactly the 40 bytes that the first one
  // announces: 12 + 4 + 16 + 8.
  Bytes b;
  Put32(b, 40), Put32(b, std::uint32_t(width)), Put32(b, std::uint32_t(storedHeight));
  Put16(b, 1), Put16(b, unsigned(bitCount));
  Put32(b, 0), Put32(b, 0), Put32(b, 0), Put32(b, 0);
  Put32(b, std::uint32_t(paletteSize)), Put32(b, 0);
  return b;
}

struct TIconImage {
  int width;
  int bitCount;
  Bytes data;
};

// Writes the directory first and the image data after it, so each entry's offset is worked out
// before its data exists.
Bytes IconFile(const std::vector<TIconImage>& images) {
  Bytes b;
  Put16(b, 0), Put16(b, 1), Put16(b, unsigned(images.size()));
  // The data starts after a 6-byte header and 16 bytes for each entry: at 22 for one image, at 38
  // for two.
  std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
  for (const TIconImage& image : images) {
    // Width and height are one byte each and get the same value, so images are entered as square;
    // in this format 0 means 256.
    b += char(image.width), b += char(image.width), b += char(0), b += char(0);
    Put16(b, 1), Put16(b, unsigned(image.bitCount));
    Put32(b, std::uint32_t(image.data.size())), Put32(b, offset);
    offset += std::uint32_t(image.data.size());
  }
  // Must keep the order of the loop above, or the offsets would point at the wrong images.
  for (const TIconImage& image : images) b += image.data;
  return b;
}

// A 2 x 2 icon in 256 colours: top row green, red; bottom row red, green; the top-left pixel
// masked out as transparent.
Bytes PaletteIconImage() {
  // The height of 4 is two colour rows plus two mask rows. The lengths given below are needed
  // because a literal would otherwise end at its first zero byte.
  Bytes b = DibHeader(2, 4, 8, 2);
  b += Bytes("\x00\x00\xff\x00", 4);  // index 0: red (blue, green, red, 0)
  b += Bytes("\x00\xff\x00\x00", 4);  // index 1: green
  b += Bytes("\x00\x01\x00\x00", 4);  // bottom row: red, green (padded to 4 bytes)
  b += Bytes("\x01\x00\x00\x00", 4);  // top row: green, red
  b += Bytes("\x00\x00\x00\x00", 4);  // mask, bottom row: opaque
  // The mask has one bit a pixel with the leftmost highest, so 0x80 marks x = 0 alone.
  b += Bytes("\x80\x00\x00\x00", 4);  // mask, top row: first pixel transparent
  return b;
}

Bytes PngOf(int width, int height, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = std::uint32_t(width), image.height = std::uint32_t(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // Without a buffer libpng only reports the size needed; the second call writes the file.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  Bytes b(size, '\0');
  png_image_write_to_memory(&image, b.data(), &size, 0, rgba.data(), 0, nullptr);
  b.resize(size);
  return b;
}

// Four bytes a pixel, row after row: (1, 1) in a picture 2 wide starts at byte 12. The point has
// to lie inside the picture.
std::vector<std::uint8_t> Pixel(const TRgbaPicture& p, int x, int y) {
  const auto* at = &p.Rgba[size_t(y * p.Width + x) * 4];
  return {at[0], at[1], at[2], at[3]};
}

TEST(PictureDecoding, PaletteIconWithTransparencyMask) {
  TRgbaPicture picture;
  std::string error;
  ASSERT_TRUE(DecodePicture(IconFile({{2, 8, PaletteIconImage()}}), 32, picture, &error)) << error;
  ASSERT_EQ(picture.Width, 2);
  ASSERT_EQ(picture.Height, 2);
  // The mask clears only the alpha; the green underneath stays.
  EXPECT_EQ(Pixel(picture, 0, 0), (std::vector<std::uint8_t>{0, 255, 0, 0}));  // masked
  EXPECT_EQ(Pixel(picture, 1, 0), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(picture, 0, 1), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(picture, 1, 1), (std::vector<std::uint8_t>{0, 255, 0, 255}));
}

TEST(PictureDecoding, IconPicksTheSizeNearestThePreferredOne) {
  // A 1 x 1 true-colour image with its own alpha, and a 32-wide PNG image.
  Bytes small = DibHeader(1, 2, 32, 0) + Bytes("\x10\x20\x30\x80", 4) + Bytes(4, '\0');
  std::vector<std::uint8_t> blue(32 * 32 * 4, 0);
  for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = 200, blue[i + 3] = 255;
  const Bytes icon = IconFile({{1, 32, small}, {32, 32, PngOf(32, 32, blue)}});

  TRgbaPicture picture;
  std::string error;
  ASSERT_TRUE(DecodePicture(icon, 32, picture, &error)) << error;
  EXPECT_EQ(picture.Width, 32);
  EXPECT_EQ(Pixel(picture, 5, 5), (std::vector<std::uint8_t>{0, 0, 200, 255}));

  // The same picture object is used again, so the 32-wide result has to be replaced completely.
  ASSERT_TRUE(DecodePicture(icon, 1, picture, &error)) << error;
  EXPECT_EQ(picture.Width, 1);
  // Stored as blue, green, red, alpha, so the bytes 10 20 30 80 come out as 30 20 10 80.
  EXPECT_EQ(Pixel(picture, 0, 0), (std::vector<std::uint8_t>{0x30, 0x20, 0x10, 0x80}));
}

TEST(PictureDecoding, BitmapFileAndPngFile) {
  // 3 x 2, 24 bits, bottom-up rows padded to 12 bytes: bottom row white, top row black/red/blue.
  Bytes bitmap = "BM";
  // The whole file is 78 bytes long and its pixels start at byte 54.
  Put32(bitmap, 14 + 40 + 24), Put32(bitmap, 0), Put32(bitmap, 14 + 40);
  bitmap += DibHeader(3, 2, 24, 0);
  bitmap += Bytes(9, '\xff') + Bytes(3, '\0');
  bitmap += Bytes("\x00\x00\x00" "\x00\x00\xff" "\xff\x00\x00", 9) + Bytes(3, '\0');
  TRgbaPicture picture;
  std::string error;
  ASSERT_TRUE(DecodePicture(bitmap, 16, picture, &error)) << error;
  EXPECT_EQ(Pixel(picture, 1, 0), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(picture, 2, 0), (std::vector<std::uint8_t>{0, 0, 255, 255}));
  // The row stored first is the bottom one, so white is found at y = 1.
  EXPECT_EQ(Pixel(picture, 2, 1), (std::vector<std::uint8_t>{255, 255, 255, 255}));

  ASSERT_TRUE(DecodePicture(PngOf(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}), 16, picture, &error)) << error;
  // The colours come back as they went in, not multiplied by the alpha.
  EXPECT_EQ(Pixel(picture, 1, 0), (std::vector<std::uint8_t>{5, 6, 7, 8}));
}

TEST(PictureDecoding, DamagedOrUnknownBytesAreRefusedWithAMessage) {
  const Bytes goodIcon = IconFile({{2, 8, PaletteIconImage()}});
  Bytes badIndex = PaletteIconImage();
  // The indices follow the 40-byte header and two 4-byte colours, so this is the bottom left
  // pixel.
  badIndex[40 + 8] = 7;  // a colour index past the two-colour palette
  Bytes huge = DibHeader(100000, 2, 32, 0);
  const Bytes png = PngOf(2, 2, std::vector<std::uint8_t>(16, 9));
  // The good icon is 86 bytes: 22 of header and directory, then 64 of image. Keeping 12 ends
  // inside the directory entry; losing the last 10 leaves an entry that points past the end of the
  // file.
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"nothing", ""},
      {"another format", "GIF89a......"},
      {"icon without images", Bytes("\0\0\1\0\0\0", 6)},
      {"icon directory cut short", goodIcon.substr(0, 12)},
      {"icon image outside the file", goodIcon.substr(0, goodIcon.size() - 10)},
      {"colour index outside the palette", IconFile({{2, 8, badIndex}})},
      {"unreasonable size", IconFile({{0, 32, huge}})},
      {"PNG cut short", png.substr(0, png.size() / 2)},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so that an earlier message cannot pass for this one's.
    TRgbaPicture picture;
    std::string error;
    EXPECT_FALSE(DecodePicture(c.bytes, 32, picture, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
