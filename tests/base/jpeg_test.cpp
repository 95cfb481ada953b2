// JPEG decoding: the stored gold picture, colour and greyscale round trips, and every kind of bad
// input reported by name instead of aborting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EmbeddedResources.h"
#include "JpegImage.h"

namespace {

// Feeds DecodeJpeg with the embedded gold.jpg, with small pictures that EncodeJpeg makes on the
// spot, and with copies of gold.jpg that were cut or overwritten. Decoded pixels are checked
// against wide limits, because JPEG is lossy; a failure is checked by its message and by the
// emptied TRgbImage. GoldJpeg returns a new string at each call, so a helper can damage its copy
// without touching the resource. The forging helpers look for the marker FF C0, so gold.jpg has to
// keep a baseline frame header.
std::string GoldJpeg() { return std::string(EmbeddedResource("gold.jpg")); }

// Offset of the first byte after the marker FF xx, or npos.
size_t AfterMarker(const std::string& jpeg, unsigned char marker) {
  // Braces make a string of these two bytes; in parentheses the first would be taken as a repeat
  // count.
  const size_t at = jpeg.find(std::string{char(0xFF), char(marker)});
  return at == std::string::npos ? at : at + 2;
}

// The gold picture with its frame header (SOF0) claiming other dimensions.
std::string WithDimensions(unsigned width, unsigned height) {
  std::string jpeg = GoldJpeg();
  const size_t sof = AfterMarker(jpeg, 0xC0);  // length(2) precision(1) height(2) width(2)
  // Each side takes two bytes, the high one first: 60000 is 0xEA60 and is stored as EA 60.
  jpeg[sof + 3] = char(height >> 8);
  jpeg[sof + 4] = char(height & 0xFF);
  jpeg[sof + 5] = char(width >> 8);
  jpeg[sof + 6] = char(width & 0xFF);
  return jpeg;
}

// Rows lie top first without padding, three bytes a pixel: in the 176 wide picture, pixel (78,
// 100) starts at (100 * 176 + 78) * 3 = 53034. The coordinates are not checked, and the pointer
// holds only as long as image.Pixels is left unchanged.
const std::uint8_t* PixelAt(const TRgbImage& image, int x, int y) {
  return &image.Pixels[(size_t(y) * size_t(image.Width) + size_t(x)) * 3];
}

TEST(JpegDecode, StoredGoldPictureIsA176By220ColourPicture) {
  const std::string jpeg = GoldJpeg();
  ASSERT_FALSE(jpeg.empty()) << "gold.jpg is not among the embedded resources";
  TRgbImage image;
  std::string error;
  ASSERT_TRUE(DecodeJpeg(jpeg, "gold.jpg", image, &error)) << error;
  EXPECT_EQ(image.Width, 176);
  EXPECT_EQ(image.Height, 220);
  EXPECT_EQ(image.Pixels.size(), size_t(176 * 220 * 3));
  EXPECT_TRUE(error.empty());
}

// The picture must read as gold on black: black gaps, warm metal (red over green over blue), near-white
// highlights, and a covered middle, which is what a face turned to the viewer reflects.
TEST(JpegDecode, StoredGoldPictureIsGoldOnBlack) {
  TRgbImage image;
  std::string error;
  ASSERT_TRUE(DecodeJpeg(GoldJpeg(), "gold.jpg", image, &error)) << error;
  size_t black = 0, metal = 0, highlights = 0;
  double sum[3] = {0, 0, 0};
  for (size_t i = 0; i < image.Pixels.size(); i += 3) {
    const std::uint8_t* p = &image.Pixels[i];
    // Black means that even the brightest channel is under 24. Every other pixel counts as metal,
    // so the two counts add up to the whole picture.
    if (std::max({p[0], p[1], p[2]}) < 24) {
      ++black;
      continue;
    }
    ++metal;
    // Near-white means that even the darkest channel is over 200. Such pixels stay in the metal
    // count and in the sums.
    if (std::min({p[0], p[1], p[2]}) > 200) ++highlights;
    for (int c = 0; c < 3; ++c) sum[c] += p[c];
  }
  const double pixels = double(image.Width) * image.Height;
  EXPECT_GT(black / pixels, 0.15);
  EXPECT_GT(metal / pixels, 0.45);
  EXPECT_GT(highlights, 0u);
  // All three sums run over the same metal pixels, so their ratios are those of the average
  // colours.
  EXPECT_GT(sum[0], sum[1] * 1.1);
  EXPECT_GT(sum[1], sum[2] * 1.8);

  // A square of 20 x 20 pixels round the centre (88, 110); more than 360 of its 400 pixels must be
  // gold.
  int goldInMiddle = 0;
  for (int y = 100; y < 120; ++y)
    for (int x = 78; x < 98; ++x) {
      const std::uint8_t* p = PixelAt(image, x, y);
      if (p[0] > 120 && p[0] >= p[1] && p[1] > p[2]) ++goldInMiddle;
    }
  EXPECT_GT(goldInMiddle, 20 * 20 * 9 / 10);
}

TEST(JpegDecode, ColourPictureRoundTripsUpright) {
  // Top half red, bottom half blue, 16 x 8.
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool top = y < 4;
      pixels.insert(pixels.end(), {std::uint8_t(top ? 230 : 10), 20, std::uint8_t(top ? 10 : 230)});
    }
  const std::string jpeg = EncodeJpeg(pixels.data(), 16, 8, 3, 95);
  ASSERT_FALSE(jpeg.empty());
  TRgbImage image;
  std::string error;
  ASSERT_TRUE(DecodeJpeg(jpeg, "test.jpg", image, &error)) << error;
  ASSERT_EQ(image.Width, 16);
  ASSERT_EQ(image.Height, 8);
  // Rows 0 and 7 lie well away from the colour edge at row 4, where compression blurs. Rows upside
  // down or red and blue swapped would both fail here.
  EXPECT_GT(PixelAt(image, 3, 0)[0], 180);
  EXPECT_LT(PixelAt(image, 3, 0)[2], 70);
  EXPECT_LT(PixelAt(image, 12, 7)[0], 70);
  EXPECT_GT(PixelAt(image, 12, 7)[2], 180);
}

// The ramp climbs by 8 a column up to 31 * 8 = 248, which still fits a byte. One channel goes in,
// yet three bytes a pixel must come out.
TEST(JpegDecode, GreyscalePictureExpandsToEqualChannels) {
  std::vector<std::uint8_t> grey;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x) grey.push_back(std::uint8_t(x * 8));
  const std::string jpeg = EncodeJpeg(grey.data(), 32, 8, 1, 95);
  ASSERT_FALSE(jpeg.empty());
  TRgbImage image;
  std::string error;
  ASSERT_TRUE(DecodeJpeg(jpeg, "grey.jpg", image, &error)) << error;
  ASSERT_EQ(image.Pixels.size(), size_t(32 * 8 * 3));
  for (int x = 0; x < 32; ++x) {
    const std::uint8_t* p = PixelAt(image, x, 4);
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    EXPECT_NEAR(p[0], x * 8, 12) << "column " << x;
  }
}

// Each refused call differs from the last, accepted one in a single argument, so that argument
// must be the cause. The 12 bytes are 2 x 2 pixels of 3 channels.
TEST(JpegEncode, UnusableArgumentsGiveNoBytes) {
  const std::uint8_t pixels[12] = {};
  EXPECT_TRUE(EncodeJpeg(nullptr, 2, 2, 3, 90).empty());
  EXPECT_TRUE(EncodeJpeg(pixels, 0, 2, 3, 90).empty());
  EXPECT_TRUE(EncodeJpeg(pixels, 2, 2, 2, 90).empty());
  EXPECT_TRUE(EncodeJpeg(pixels, 2, 2, 3, 0).empty());
  EXPECT_FALSE(EncodeJpeg(pixels, 2, 2, 3, 90).empty());
}

// An empty reason is found in any message, so such a row asks only that some reason follows the
// prefix.
struct TBadPicture {
  const char* what;
  std::string bytes;
  const char* reason;  // part of the expected message
};

std::vector<TBadPicture> BadPictures() {
  const std::string gold = GoldJpeg();
  std::string wrongPrecision = gold;
  wrongPrecision[AfterMarker(gold, 0xC0) + 2] = 7;
  std::string endInScan = gold;
  // FF D9 is the end-of-image marker. It overwrites two bytes, so the file keeps its length and
  // data still follows the early end.
  endInScan.replace(gold.size() / 2, 2, std::string{char(0xFF), char(0xD9)});
  std::string garbledScan = gold;
  // The mask keeps each of the 400 bytes below 0x80, so none is FF, the byte that begins a marker.
  for (size_t i = gold.size() / 3; i < gold.size() / 3 + 400; ++i) garbledScan[i] = char((i * 37) & 0x7F);
  // The PNG bytes are given with their length, 16, because they contain zeros at which a plain
  // literal would end. Both sides of 16000 x 16000 are within 16384, so that row is refused for
  // its 256 million pixels.
  return {
      {"empty", "", "Empty input"},
      {"text", "This is not a picture", "Not a JPEG file"},
      {"PNG signature", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "Not a JPEG file"},
      {"start of image only", std::string{char(0xFF), char(0xD8)}, ""},
      {"truncated in the headers", gold.substr(0, 100), ""},
      {"truncated in the scan", gold.substr(0, gold.size() / 2), "Premature end"},
      {"truncated before the end marker", gold.substr(0, gold.size() - 2), ""},
      {"end marker inside the scan", endInScan, "Corrupt JPEG data"},
      {"garbled scan data", garbledScan, "Corrupt JPEG data"},
      {"unsupported precision", wrongPrecision, "precision"},
      {"zero height", WithDimensions(176, 0), ""},
      {"absurdly large", WithDimensions(60000, 60000), "60000 x 60000 pixels is too large"},
      {"too many pixels", WithDimensions(16000, 16000), "too large"},
  };
}

// A forged size never matches the scan data, so every one of these fails; only a side longer
// than 16384 fails for being too large, before anything is allocated.
TEST(JpegDecode, SidesLongerThan16384AreRefusedAsTooLarge) {
  struct TCase {
    unsigned width, height;
    bool tooLarge;
  };
  const TCase cases[] = {{16384, 1, false}, {1, 16384, false}, {16385, 1, true}, {1, 16385, true}};
  for (const TCase& c : cases) {
    TRgbImage image;
    std::string error;
    EXPECT_FALSE(DecodeJpeg(WithDimensions(c.width, c.height), "forged.jpg", image, &error));
    EXPECT_EQ(error.find("pixels is too large") != std::string::npos, c.tooLarge)
        << c.width << " x " << c.height << ": " << error;
  }
}

TEST(JpegDecode, BadInputIsReportedNamingThePicture) {
  for (const TBadPicture& bad : BadPictures()) {
    SCOPED_TRACE(bad.what);
    TRgbImage image;
    image.Width = 5;  // a previous picture must not survive a failure
    image.Pixels.assign(3, 1);
    std::string error;
    EXPECT_FALSE(DecodeJpeg(bad.bytes, "gold.jpg", image, &error));
    const std::string prefix = "Picture 'gold.jpg' could not be decoded: ";
    // A search with rfind from position 0 can match only there, so the message must begin with the
    // prefix.
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    EXPECT_GT(error.size(), prefix.size()) << "no reason given";
    EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
    EXPECT_EQ(image.Width, 0);
    EXPECT_EQ(image.Height, 0);
    EXPECT_TRUE(image.Pixels.empty());
  }
}

}  // namespace
