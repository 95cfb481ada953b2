// Characters a text's font lacks: drawn from the font the system falls back to, on the same
// baseline and em; a character no font has drawn as a box and reported once.
#include <gtest/gtest.h>

#include <map>

#include "FontMatch.h"
#include "GlyphCache.h"
#include "SpaceText.h"
#include "TextLayout.h"

namespace {

// Lohit Devanagari has Latin letters and Devanagari, no Cyrillic and no combining marks;
// DejaVu Sans has those.
const std::string kLohit = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontFallback : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFontMatcher([](const std::string&, bool, bool) { return TFontFace{kLohit}; });
    SetFontFallback([this](const std::string& family, bool, bool, char32_t code) {
      ++asked[code];
      EXPECT_EQ(family, "Display");
      return TFontFace{kDejaVu};
    });
  }
  void TearDown() override {
    SetFontMatcher({});
    SetFontFallback({});
  }

  std::vector<TShapedRun> Shape(const std::u32string& line) {
    TGlyphSet* set = cache.Acquire("Display", false, false, 0.05f);
    EXPECT_NE(set, nullptr);
    return ShapeLine(line, *set, cache);
  }
  static std::string FileOf(const TShapedRun& run) { return run.Set->Key().Face.File; }

  TGlyphCache cache;
  std::map<char32_t, int> asked;
};

TEST_F(FontFallback, EachCharacterComesFromTheFirstFontThatHasIt) {
  const std::vector<TShapedRun> runs = Shape(U"A\u0436B");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(FileOf(runs[0]), kLohit);
  EXPECT_EQ(FileOf(runs[1]), kDejaVu);
  EXPECT_EQ(FileOf(runs[2]), kLohit);
  EXPECT_EQ(asked, (std::map<char32_t, int>{{U'\u0436', 1}}));  // only what the font lacks
  EXPECT_NE(runs[1].Glyphs.at(0).Index, 0u);
  EXPECT_TRUE(cache.Errors().empty());
}

TEST_F(FontFallback, FallbackLettersShareTheBaselineAndFollowByTheirAdvances) {
  auto text = std::make_unique<TGLSpaceText>();
  text->Text = "A\xD0\xB6";  // "Aж"
  text->Font.Name = "Display";
  text->Extrusion = 0.05f;
  const TTextLayout layout = LayoutSpaceText(*text, cache);
  ASSERT_EQ(layout.Glyphs.size(), 2u);
  // Lohit Devanagari's "A" advances 519 of its 1024 units to the em; DejaVu's "ж" 1845 of 2048.
  EXPECT_FLOAT_EQ(layout.Glyphs[1].X, 519.0f / 1024);
  EXPECT_FLOAT_EQ(layout.Glyphs[1].Y, 0);
  EXPECT_FLOAT_EQ(layout.Width, 519.0f / 1024 + 1845.0f / 2048);
  EXPECT_TRUE(layout.Glyphs[1].Glyph->HasInk());
  // Both lie in the same depth.
  EXPECT_FLOAT_EQ(layout.InkMin.Z, -0.05f);
}

TEST_F(FontFallback, AClusterStaysInTheFontThatDrawsItWhole) {
  // Lohit has "e" and "é": the mark composes. It has "q" but no dots: the whole cluster goes to
  // DejaVu, whose mark positioning puts them on the q.
  const std::vector<TShapedRun> composed = Shape(U"e\u0301");
  ASSERT_EQ(composed.size(), 1u);
  EXPECT_EQ(FileOf(composed[0]), kLohit);
  ASSERT_EQ(composed[0].Glyphs.size(), 1u);
  const std::vector<TShapedRun> dotted = Shape(U"q\u0323\u0307");
  ASSERT_EQ(dotted.size(), 1u);
  EXPECT_EQ(FileOf(dotted[0]), kDejaVu);
  ASSERT_EQ(dotted[0].Glyphs.size(), 3u);
  EXPECT_NE(dotted[0].Glyphs[1].YOffset, 0);  // the dot below is placed on its base
  EXPECT_EQ(dotted[0].Glyphs[1].XAdvance, 0);
}

TEST_F(FontFallback, ACharacterNoFontHasIsABoxReportedOnce) {
  std::vector<std::string> reported;
  SetFontProblemReporter([&reported](const std::string& message) { reported.push_back(message); });
  for (int i = 0; i < 2; ++i) {
    const std::vector<TShapedRun> runs = Shape(U"a\uE000b");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(FileOf(runs[1]), kDejaVu);  // the fallback's own missing-glyph box
    ASSERT_EQ(runs[1].Glyphs.size(), 1u);
    EXPECT_EQ(runs[1].Glyphs[0].Index, 0u);
    EXPECT_TRUE(cache.Glyph(*runs[1].Set, 0u).HasInk());
  }
  EXPECT_EQ(reported, std::vector<std::string>{"no font has U+E000"});
  EXPECT_EQ(asked[U'\uE000'], 1);
  SetFontProblemReporter({});
}

TEST_F(FontFallback, ControlAndIgnorableCharactersAreNeverLookedForElsewhere) {
  Shape(U"a\nb\u200Dc\u200F");
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(cache.Errors().empty());
}

TEST_F(FontFallback, GlyphsAreKeptPerFaceAndIndex) {
  TGlyphSet* lohit = cache.Acquire("Display", false, false, 0.05f);
  TGlyphSet* dejavu = cache.AcquireFace({kDejaVu}, 0.05f);
  ASSERT_NE(lohit, dejavu);
  TGlyph& fromLohit = cache.Glyph(*lohit, 40u);
  TGlyph& fromDejaVu = cache.Glyph(*dejavu, 40u);
  EXPECT_NE(&fromLohit, &fromDejaVu);
  EXPECT_EQ(&cache.Glyph(*lohit, 40u), &fromLohit);  // built once
  EXPECT_NE(fromLohit.Contours.size() + fromLohit.Advance, fromDejaVu.Contours.size() + fromDejaVu.Advance);
}

}  // namespace
