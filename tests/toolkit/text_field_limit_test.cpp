// A text field held to a number of characters where the system's field counts UTF-16 units:
// what an edit may keep. Units written out by hand: E = U+1F600 (D83D DE00), F = U+1F601
// (D83D DE01), each one character in two units.
#include <gtest/gtest.h>

#include <string>

#include "TextFieldLimit.h"

namespace {

const std::u16string E = u"\xD83D\xDE00", F = u"\xD83D\xDE01";

TEST(TextFieldLimit, CharactersAreCodePointsAndALoneSurrogateIsOne) {
  EXPECT_EQ(Utf16Characters(u""), 0u);
  EXPECT_EQ(Utf16Characters(u"abc"), 3u);
  EXPECT_EQ(Utf16Characters(E + F), 2u);
  EXPECT_EQ(Utf16Characters(u"a\xD83D" u"b"), 3u);  // a high surrogate without its low one
  EXPECT_EQ(Utf16Characters(u"\xDE00\xD83D"), 2u);   // the pair the wrong way round
}

struct TEditCase {
  const char* name;
  std::u16string before, after;
  size_t maxCharacters;
  size_t begin, end;  // the units to take back; equal: none at all
};

TEST(TextFieldLimit, WhatDoesNotFitIsTheInsertedTextsEnd) {
  const TEditCase cases[] = {
      {"fits", u"ab", u"abc", 3, 0, 0},
      {"an emoji fits as one character", u"ab", u"ab" + E, 3, 0, 0},
      {"a letter typed at the end of a full field", u"abc", u"abcd", 3, 3, 4},
      {"a letter typed in the middle", u"abc", u"abXc", 3, 2, 3},
      {"a paste in the middle keeps what fits", u"ab", u"aXYZb", 3, 2, 4},
      {"emoji pasted at the end go whole", u"ab", u"ab" + E + F, 3, 4, 6},
      {"a selection replaced by a longer text", u"abc", u"aXYc", 3, 2, 3},
      {"the same letter again", u"aa", u"aaa", 2, 2, 3},
      {"an emoji before one that shares its high surrogate", u"a" + E, u"a" + F + E, 2, 1, 3},
      {"a deletion in a field already too long stays", u"abcd", u"abc", 2, 0, 0},
      {"typing in a field already too long is refused", u"abcd", u"abcdX", 2, 4, 5},
      {"a paste the system cut inside a pair", u"a", u"a" + E + E + u"\xD83D", 3, 5, 6},
  };
  for (const TEditCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TUnitRange over = OverflowOfEdit(c.before, c.after, c.maxCharacters);
    if (c.begin == c.end) {
      EXPECT_TRUE(over.Empty()) << over.Begin << ".." << over.End;
    } else {
      EXPECT_EQ(over.Begin, c.begin);
      EXPECT_EQ(over.End, c.end);
    }
  }
}

}  // namespace
