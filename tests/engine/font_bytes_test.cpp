// Faces handed over as the bytes of a font file (as a system without font paths gives them) make
// the same glyphs as the file itself, share their sets, and keep their bytes while FreeType reads.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "FontMatch.h"
#include "GlyphCache.h"

namespace {

const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kLiberationSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TFontBytes Shared(std::vector<std::uint8_t> bytes) {
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}
void WriteU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
}

// A TrueType collection of whole font files: the 'ttcf' header, then each font with the table
// offsets of its directory moved by where the font now starts.
std::vector<std::uint8_t> Collection(const std::vector<std::vector<std::uint8_t>>& fonts) {
  std::vector<std::uint8_t> out(12 + 4 * fonts.size(), 0);
  std::memcpy(out.data(), "ttcf", 4);
  WriteU32(out, 4, 0x00010000);
  WriteU32(out, 8, std::uint32_t(fonts.size()));
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    while (out.size() % 4) out.push_back(0);
    const std::size_t base = out.size();
    WriteU32(out, 12 + 4 * i, std::uint32_t(base));
    out.insert(out.end(), fonts[i].begin(), fonts[i].end());
    const unsigned tables = unsigned(out[base + 4]) << 8 | out[base + 5];
    for (unsigned t = 0; t < tables; ++t) {
      const std::size_t record = base + 12 + 16 * t;
      WriteU32(out, record + 8, ReadU32(out, record + 8) + std::uint32_t(base));
    }
  }
  return out;
}

void ExpectSameMesh(const TTriangleMesh& a, const TTriangleMesh& b) {
  ASSERT_EQ(a.Positions.size(), b.Positions.size());
  for (std::size_t i = 0; i < a.Positions.size(); ++i) {
    ASSERT_EQ(a.Positions[i].X, b.Positions[i].X) << i;
    ASSERT_EQ(a.Positions[i].Y, b.Positions[i].Y) << i;
    ASSERT_EQ(a.Positions[i].Z, b.Positions[i].Z) << i;
    ASSERT_EQ(a.Normals[i].X, b.Normals[i].X) << i;
    ASSERT_EQ(a.Normals[i].Y, b.Normals[i].Y) << i;
    ASSERT_EQ(a.Normals[i].Z, b.Normals[i].Z) << i;
  }
}

// Exactly the same glyph: advance, ink box, every outline point and every triangle.
void ExpectSameGlyph(const TGlyph& a, const TGlyph& b) {
  EXPECT_EQ(a.Advance, b.Advance);
  EXPECT_EQ(a.Left, b.Left);
  EXPECT_EQ(a.Right, b.Right);
  EXPECT_EQ(a.Bottom, b.Bottom);
  EXPECT_EQ(a.Top, b.Top);
  ASSERT_EQ(a.Contours.size(), b.Contours.size());
  for (std::size_t c = 0; c < a.Contours.size(); ++c) {
    ASSERT_EQ(a.Contours[c].size(), b.Contours[c].size()) << "contour " << c;
    for (std::size_t p = 0; p < a.Contours[c].size(); ++p) {
      ASSERT_EQ(a.Contours[c][p].X, b.Contours[c][p].X) << "contour " << c << " point " << p;
      ASSERT_EQ(a.Contours[c][p].Y, b.Contours[c][p].Y) << "contour " << c << " point " << p;
    }
  }
  ExpectSameMesh(a.Front, b.Front);
  ExpectSameMesh(a.Back, b.Back);
  ExpectSameMesh(a.Sides, b.Sides);
}

// The numerals, a title's letters, a character with a hole in a hole, and one the font lacks.
const char32_t kCharacters[] = {U'0', U'1', U'2', U'8', U'9', U'C', U'l', U'o',
                                U'c', U'k', U'\u00E9', U'%', U'@', U'\u4E2D'};

TEST(FontBytes, MakeTheSameGlyphsAsTheFile) {
  const std::vector<std::uint8_t> dejaVu = FileBytes(kDejaVuSans), liberation = FileBytes(kLiberationSans);
  ASSERT_FALSE(dejaVu.empty());
  ASSERT_FALSE(liberation.empty());
  const TFontBytes collection = Shared(Collection({dejaVu, liberation}));
  const struct {
    const char* what;
    std::string file;  // the font file itself, face 0
    TFontBytes bytes;
    int index;
    TGlyphSynthesis synthesis;
    float extrusion;
  } cases[] = {
      {"a whole file", kDejaVuSans, Shared(dejaVu), 0, {}, 0.05f},
      {"a whole file, emboldened and slanted", kLiberationSans, Shared(liberation), 0, {true, true}, 0.05f},
      {"a whole file without depth", kDejaVuSans, Shared(dejaVu), 0, {}, 0},
      {"the first face of a collection", kDejaVuSans, collection, 0, {true, false}, 0.05f},
      {"the second face of a collection", kLiberationSans, collection, 1, {}, 0.05f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TGlyphCache fromFile, fromBytes;
    TGlyphSet* fileSet = fromFile.AcquireFace({c.file, 0, c.synthesis.Embolden, c.synthesis.Slant}, c.extrusion);
    TGlyphSet* bytesSet =
        fromBytes.AcquireFace({"in memory", c.index, c.synthesis.Embolden, c.synthesis.Slant, c.bytes}, c.extrusion);
    ASSERT_NE(fileSet, nullptr);
    ASSERT_NE(bytesSet, nullptr) << (fromBytes.Errors().empty() ? "" : fromBytes.Errors()[0]);
    for (char32_t code : kCharacters) {
      SCOPED_TRACE(CharacterName(code));
      const TGlyph& expected = fromFile.CharacterGlyph(*fileSet, code);
      ASSERT_TRUE(expected.HasInk());
      ExpectSameGlyph(fromBytes.CharacterGlyph(*bytesSet, code), expected);
    }
    EXPECT_TRUE(fromBytes.Errors().empty());
  }
}

// A system that copies a font out afresh for every match still gets one set per face and style.
TEST(FontBytes, EqualBytesShareOneSetWhereverTheyAreKept) {
  const std::vector<std::uint8_t> dejaVu = FileBytes(kDejaVuSans), liberation = FileBytes(kLiberationSans);
  const TFontBytes collection = Shared(Collection({dejaVu, liberation}));
  TGlyphCache cache;
  auto face = [](TFontBytes bytes, int index = 0, bool bold = false) {
    return TFontFace{"Jokerman", index, bold, false, std::move(bytes)};
  };
  TGlyphSet* first = cache.AcquireFace(face(Shared(dejaVu)), 0.05f);
  ASSERT_NE(first, nullptr);
  const struct {
    const char* what;
    TFontFace face;
    bool shared;
  } cases[] = {
      {"a fresh copy of the same bytes", face(Shared(dejaVu)), true},
      {"other bytes under the same name", face(Shared(liberation)), false},
      {"the same bytes made bold", face(Shared(dejaVu), 0, true), false},
      {"the same file read from its path", TFontFace{kDejaVuSans}, false},
      {"a collection's first face", face(collection, 0), false},
      {"a collection's second face", face(collection, 1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TGlyphSet* set = cache.AcquireFace(c.face, 0.05f);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set == first, c.shared);
    EXPECT_EQ(cache.AcquireFace(c.face, 0.05f), set);  // asked again: the same set
  }
  EXPECT_EQ(cache.SetCount(), 6u);
  EXPECT_TRUE(cache.Errors().empty());
}

// The matcher's copy goes away at once; glyphs are built later, from the bytes the cache kept.
TEST(FontBytes, StayAliveWhileTheCacheReadsThem) {
  std::weak_ptr<const std::vector<std::uint8_t>> watched;
  {
    TGlyphCache fromFile;
    TGlyphSet* fileSet = fromFile.AcquireFace({kDejaVuSans}, 0.05f);
    TGlyphCache cache;
    TGlyphSet* set = nullptr;
    {
      TFontBytes bytes = Shared(FileBytes(kDejaVuSans));
      watched = bytes;
      set = cache.AcquireFace({"DejaVu Sans", 0, false, false, bytes}, 0.05f);
      // A second style of the same font, copied afresh: it reads through the face already open.
      ASSERT_NE(cache.AcquireFace({"DejaVu Sans", 0, true, false, Shared(FileBytes(kDejaVuSans))}, 0.05f), nullptr);
    }
    EXPECT_FALSE(watched.expired());
    ASSERT_NE(set, nullptr);
    ASSERT_NE(fileSet, nullptr);
    for (char32_t code : {U'3', U'g', U'&'}) ExpectSameGlyph(cache.CharacterGlyph(*set, code), fromFile.CharacterGlyph(*fileSet, code));
  }
  EXPECT_TRUE(watched.expired());  // and no longer than the cache
}

TEST(FontBytes, BytesThatAreNoFontAreReportedOnceByName) {
  const std::vector<std::uint8_t> dejaVu = FileBytes(kDejaVuSans);
  const std::size_t directoryEnd = 12 + 16 * (std::size_t(dejaVu[4]) << 8 | dejaVu[5]);
  const std::string text = "this is not a font";
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int index;
  } cases[] = {
      {"text", {text.begin(), text.end()}, 0},
      {"nothing at all", {}, 0},
      {"a font cut off after its table directory", {dejaVu.begin(), dejaVu.begin() + std::ptrdiff_t(directoryEnd)}, 0},
      {"a face the file does not have", dejaVu, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TGlyphCache cache;
    const TFontFace face{"Jokerman", c.index, false, false, Shared(c.bytes)};
    EXPECT_EQ(cache.AcquireFace(face, 0.05f), nullptr);
    EXPECT_EQ(cache.AcquireFace(face, 0.05f), nullptr);
    ASSERT_EQ(cache.Errors().size(), 1u);
    EXPECT_EQ(cache.Errors()[0].rfind("cannot read font data \"Jokerman\": ", 0), 0u) << cache.Errors()[0];
  }
}

// Through the matcher, as the clock asks for its font: only a face with neither path nor bytes
// counts as none.
TEST(FontBytes, TheMatcherMayAnswerWithBytes) {
  const std::vector<std::uint8_t> dejaVu = FileBytes(kDejaVuSans);
  int matches = 0;
  SetFontMatcher([&](const std::string&, bool, bool) {
    ++matches;
    return TFontFace{"", 0, false, false, Shared(dejaVu)};
  });
  TGlyphCache cache;
  TGlyphSet* title = cache.Acquire("Jokerman", false, false, 0.05f);
  EXPECT_NE(title, nullptr);
  EXPECT_EQ(cache.Acquire("Jokerman", false, false, 0.05f), title);
  EXPECT_EQ(matches, 2);
  EXPECT_TRUE(cache.Errors().empty());
  SetFontMatcher({});
}

}  // namespace
