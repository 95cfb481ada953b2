// Display fonts through GDI: files registered with AddFontResourceA, and matching by family
// name, where the face found carries the font file's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FontMatch.h"
#include "Fonts.h"
#include "RenamedFont.h"
#include "TestEnvironment.h"

namespace {

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FontsWin32 : public ::testing::Test {
 protected:
  void SetUp() override { InstallFontMatcher(); }
  void TearDown() override { SetFontMatcher({}); }
  TTempDir dir;
};

TEST_F(FontsWin32, AddingCountsTheFacesOfARealFontOnly) {
  const std::string notAFont = (dir.Path() / "notes.ttf").string();
  std::ofstream(notAFont) << "plain text, not a font";
  for (const std::string& path : {(dir.Path() / "missing.ttf").string(), notAFont}) {
    EXPECT_EQ(AddFontFile(path), 0) << path;
    EXPECT_FALSE(RemoveFontFile(path)) << path;
  }
  const std::string font = WriteRenamedFont(dir.Path() / "JOKERMAN.TTF", "ZcCount");
  EXPECT_EQ(AddFontFile(font), 1);
  EXPECT_TRUE(RemoveFontFile(font));
  BroadcastFontChange();  // no window may hold it up
}

// The family is asked for before its file is added, as the clock may do: GDI must not keep the
// substitute it found then.
TEST_F(FontsWin32, ARegisteredFileIsFoundByItsFamilyUntilWithdrawn) {
  const std::string path = WriteRenamedFont(dir.Path() / "alpha.ttf", "ZcAlpha Fnt");
  const std::vector<std::uint8_t> file = FileBytes(path);
  ASSERT_FALSE(file.empty());
  const TFontFace before = MatchFont("ZcAlpha Fnt", false, false);
  ASSERT_TRUE(before.Bytes);  // a substitute
  EXPECT_NE(*before.Bytes, file);

  ASSERT_EQ(AddFontFile(path), 1);
  const TFontFace added = MatchFont("zcalpha fnt", false, false);  // family names ignore case
  ASSERT_TRUE(added.Bytes);
  EXPECT_EQ(*added.Bytes, file);
  EXPECT_EQ(added.Index, 0);
  EXPECT_EQ(added.File, "ZcAlpha Fnt");  // the face's name stands for the file in messages

  ASSERT_TRUE(RemoveFontFile(path));
  const TFontFace removed = MatchFont("ZcAlpha Fnt", false, false);
  ASSERT_TRUE(removed.Bytes);
  EXPECT_NE(*removed.Bytes, file);
}

TEST_F(FontsWin32, StylesTheFaceLacksAreLeftToSynthesis) {
  // The only face of the family is a bold upright one.
  const std::string path = WriteRenamedFont(dir.Path() / "bravo.ttf", "ZcBravo");
  ASSERT_EQ(AddFontFile(path), 1);
  const struct {
    bool bold, italic, embolden, slant;
  } cases[] = {{false, false, false, false}, {true, false, false, false}, {false, true, false, true},
               {true, true, false, true}};
  for (const auto& c : cases) {
    const TFontFace face = MatchFont("ZcBravo", c.bold, c.italic);
    ASSERT_TRUE(face.Bytes);
    EXPECT_EQ(*face.Bytes, FileBytes(path)) << c.bold << c.italic;
    EXPECT_EQ(face.EmboldenNeeded, c.embolden) << c.bold << c.italic;
    EXPECT_EQ(face.SlantNeeded, c.slant) << c.bold << c.italic;
  }
  EXPECT_TRUE(RemoveFontFile(path));
}

TEST_F(FontsWin32, AFamilyThatIsNotInstalledStillGetsAFaceToDrawWith) {
  const TFontFace face = MatchFont("Jokerman", true, false);
  ASSERT_TRUE(face.Bytes);
  ASSERT_GE(face.Bytes->size(), 12u);
  const std::uint8_t trueType[] = {0, 1, 0, 0};
  EXPECT_TRUE(std::equal(trueType, trueType + 4, face.Bytes->begin()) ||
              std::string(face.Bytes->begin(), face.Bytes->begin() + 4) == "true")
      << face.File;
  EXPECT_FALSE(face.File.empty());
}

}  // namespace
