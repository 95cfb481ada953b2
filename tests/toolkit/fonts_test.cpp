// Display fonts through fontconfig: registering files, withdrawing them and matching by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FontMatch.h"
#include "Fonts.h"
#include "TestEnvironment.h"

namespace {

const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Writes a copy of DejaVu Sans whose family is renamed to `family` (11 characters, the length
// of "DejaVu Sans", so the name table keeps its layout).
std::string WriteRenamedFont(const std::filesystem::path& dir, const std::string& fileName, const std::string& family) {
  const std::string from = "DejaVu Sans";
  EXPECT_EQ(family.size(), from.size());
  std::ifstream in(kDejaVuSans, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto replaceAll = [&bytes](const std::string& a, const std::string& b) {
    for (size_t at = bytes.find(a); at != std::string::npos; at = bytes.find(a, at + b.size()))
      bytes.replace(at, a.size(), b);
  };
  auto utf16 = [](const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string{'\0', c};
    return out;
  };
  replaceAll(from, family);
  replaceAll(utf16(from), utf16(family));
  const std::string path = (dir / fileName).string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override { InstallFontMatcher(); }
  void TearDown() override { SetFontMatcher({}); }
  TPrivateHome home;  // fontconfig reads, and may write, caches and settings under it
  TTempDir dir;
};

TEST_F(Fonts, AddingCountsTheFacesOfARealFontOnly) {
  const std::string notAFont = (dir.Path() / "notes.ttf").string();
  std::ofstream(notAFont) << "plain text, not a font";
  const std::string empty = (dir.Path() / "empty.ttf").string();
  std::ofstream{empty};
  for (const std::string& path : {(dir.Path() / "missing.ttf").string(), notAFont, empty, dir.Path().string()}) {
    EXPECT_EQ(AddFontFile(path), 0) << path;
    EXPECT_FALSE(RemoveFontFile(path)) << path;
  }

  const std::filesystem::path copy = dir.Path() / "JOKERMAN.TTF";
  std::filesystem::copy_file(kDejaVuSans, copy);
  EXPECT_EQ(AddFontFile(copy.string()), 1);
  EXPECT_TRUE(RemoveFontFile(copy.string()));
  EXPECT_FALSE(RemoveFontFile(copy.string()));  // already withdrawn
  BroadcastFontChange();                         // nothing to tell, but callable
}

TEST_F(Fonts, ARegisteredFileIsFoundByItsFamilyUntilWithdrawn) {
  const std::string alpha = WriteRenamedFont(dir.Path(), "alpha.ttf", "ZcAlpha Fnt");
  const std::string bravo = WriteRenamedFont(dir.Path(), "bravo.ttf", "ZcBravo Fnt");
  EXPECT_NE(MatchFont("ZcAlpha Fnt", false, false).File, alpha);  // not yet known: a substitute

  ASSERT_EQ(AddFontFile(alpha), 1);
  ASSERT_EQ(AddFontFile(bravo), 1);
  EXPECT_EQ(MatchFont("ZcAlpha Fnt", false, false).File, alpha);
  EXPECT_EQ(MatchFont("zcbravo fnt", false, false).File, bravo);  // family names ignore case

  // Withdrawing one file keeps the other.
  EXPECT_TRUE(RemoveFontFile(alpha));
  EXPECT_NE(MatchFont("ZcAlpha Fnt", false, false).File, alpha);
  EXPECT_EQ(MatchFont("ZcBravo Fnt", false, false).File, bravo);
  EXPECT_TRUE(RemoveFontFile(bravo));
  EXPECT_NE(MatchFont("ZcBravo Fnt", false, false).File, bravo);
}

TEST_F(Fonts, StylesTheFaceLacksAreLeftToSynthesis) {
  const std::string alpha = WriteRenamedFont(dir.Path(), "alpha.ttf", "ZcAlpha Fnt");
  ASSERT_EQ(AddFontFile(alpha), 1);
  struct Case {
    bool bold, italic;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    const TFontFace face = MatchFont("ZcAlpha Fnt", c.bold, c.italic);
    EXPECT_EQ(face.File, alpha);  // the family's only face, whatever the style asked
    EXPECT_EQ(face.EmboldenNeeded, c.bold);
    EXPECT_EQ(face.SlantNeeded, c.italic);
  }
  EXPECT_TRUE(RemoveFontFile(alpha));
}

TEST_F(Fonts, MatchesInstalledFamiliesStylesAndSubstitutes) {
  struct Case {
    const char* family;
    bool bold, italic;
    const char* fileName;
  };
  const Case cases[] = {
      {"DejaVu Sans", false, false, "DejaVuSans.ttf"},
      {"DejaVu Sans", true, false, "DejaVuSans-Bold.ttf"},
      {"DejaVu Sans", false, true, "DejaVuSans-Oblique.ttf"},
      {"Arial", false, false, "LiberationSans-Regular.ttf"},  // the metric-compatible stand-in
      {"Arial", true, false, "LiberationSans-Bold.ttf"},
  };
  for (const Case& c : cases) {
    const TFontFace face = MatchFont(c.family, c.bold, c.italic);
    EXPECT_EQ(std::filesystem::path(face.File).filename(), c.fileName) << c.family;
    EXPECT_FALSE(face.EmboldenNeeded) << c.family;
    EXPECT_FALSE(face.SlantNeeded) << c.family;
  }
  // A family that is not installed still gets a face to draw with.
  const TFontFace substitute = MatchFont("Jokerman", true, false);
  EXPECT_FALSE(substitute.File.empty());
  EXPECT_TRUE(std::filesystem::exists(substitute.File));
}

TEST(FontMatcher, WithoutAnInstalledMatcherNoFaceIsFound) {
  SetFontMatcher({});
  EXPECT_TRUE(MatchFont("DejaVu Sans", false, false).File.empty());
}

}  // namespace
