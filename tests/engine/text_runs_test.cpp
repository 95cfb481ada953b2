// Splitting a line into runs: directions by the bidirectional algorithm, scripts, and the order
// the runs are drawn in.
#include <gtest/gtest.h>

#include <hb.h>

#include "TextRuns.h"

namespace {

// The line as it reads from left to right on the screen.
std::u32string Visual(const std::u32string& line) {
  std::vector<TTextRun> runs = SplitRuns(BidiLevels(line), ResolvedScripts(line), std::vector<int>(line.size(), 0));
  ToVisualOrder(runs);
  std::u32string shown;
  for (const TTextRun& run : runs) {
    std::u32string part = line.substr(run.Start, run.Length);
    if (run.RightToLeft()) part.assign(part.rbegin(), part.rend());
    shown += part;
  }
  return shown;
}

TEST(TextRuns, RightToLeftTextIsShownInVisualOrder) {
  struct Case {
    std::u32string line, shown;
  };
  const Case cases[] = {
      {U"Hello, world", U"Hello, world"},
      // Hebrew reads right to left; digits after it belong to its run, in their own order.
      {U"abc \u05D0\u05D1\u05D2 123", U"abc 123 \u05D2\u05D1\u05D0"},
      // A paragraph that starts right to left keeps Latin in its order, on the left.
      {U"\u05D0\u05D1\u05D2 abc", U"abc \u05D2\u05D1\u05D0"},
      // Digits after Arabic letters are Arabic numbers, left to right inside the right-to-left line.
      {U"\u0645\u0631\u062D\u0628\u0627 12", U"12 \u0627\u0628\u062D\u0631\u0645"},
      // Spaces at the line's end stay at its end, in the paragraph's direction.
      {U"\u05D0\u05D1  ", U"  \u05D1\u05D0"},
      // Brackets mirror by pairs, not by their own direction.
      {U"a (\u05D0\u05D1) b", U"a (\u05D1\u05D0) b"},
  };
  for (const Case& c : cases) EXPECT_EQ(Visual(c.line), c.shown) << std::string(c.line.begin(), c.line.end());
}

TEST(TextRuns, CommonCharactersTakeTheScriptAroundThem) {
  const std::u32string line = U" 1\u05D0, a\u0301 \u4F60";
  const std::vector<std::uint32_t> scripts = ResolvedScripts(line);
  const std::vector<std::uint32_t> expected = {HB_SCRIPT_HEBREW, HB_SCRIPT_HEBREW, HB_SCRIPT_HEBREW, HB_SCRIPT_HEBREW,
                                               HB_SCRIPT_HEBREW, HB_SCRIPT_LATIN,  HB_SCRIPT_LATIN,  HB_SCRIPT_LATIN,
                                               HB_SCRIPT_HAN};
  EXPECT_EQ(scripts, expected);
}

TEST(TextRuns, RunsBreakWhereLevelScriptOrFontChange) {
  const std::vector<TTextRun> runs = SplitRuns({0, 0, 0, 1, 1, 0}, {1, 1, 2, 2, 2, 2}, {0, 7, 7, 7, 7, 7});
  const std::vector<TTextRun> expected = {{0, 1, 0, 1, 0}, {1, 1, 0, 1, 7}, {2, 1, 0, 2, 7}, {3, 2, 1, 2, 7}, {5, 1, 0, 2, 7}};
  EXPECT_EQ(runs, expected);
}

TEST(TextRuns, MarksJoinersAndSelectorsExtendTheCharacterBefore) {
  for (char32_t code : {U'\u0301', U'\u093F', U'\u200D', U'\uFE0F', U'\u05B8'}) EXPECT_TRUE(ExtendsPrevious(code)) << unsigned(code);
  for (char32_t code : {U'a', U' ', U'1', U'\u05D0', U'\u4F60'}) EXPECT_FALSE(ExtendsPrevious(code)) << unsigned(code);
  const std::u32string cafe = U"e\u0301";
  EXPECT_EQ(ComposedCluster(cafe, 0, 2), U'\u00E9');
  const std::u32string q = U"q\u0323\u0307";
  EXPECT_EQ(ComposedCluster(q, 0, 3), 0u);  // no precomposed q with dots
}

}  // namespace
