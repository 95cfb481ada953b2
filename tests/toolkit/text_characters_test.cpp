// Where characters begin in the program's text, so that a cut never splits one.
#include <gtest/gtest.h>

#include <string>

#include "TextCharacters.h"

namespace {

// Checks the two functions that keep a cut on a character boundary: one measures the character at
// a byte offset, the other turns a number of characters into the byte length of a prefix. Both
// tests walk a table of cases and name the failing one in the trace. Malformed bytes count as one
// character of one byte each.
struct TCharacterCase {
  const char* name;
  std::string text;
  size_t at;
  size_t bytes;
};

TEST(TextCharacters, Utf8CharacterTakesItsLeadBytesCountWhenWholeAndOneByteOtherwise) {
  // The lead byte's count holds only if all its continuation bytes follow: E6 asks for three
  // bytes, but with two left the answer is 1.
  const TCharacterCase cases[] = {
      {"ASCII", "a\xC3\xBC", 0, 1},
      {"two bytes (u umlaut)", "a\xC3\xBC", 1, 2},
      {"three bytes (CJK)", "\xE6\x97\xB6x", 0, 3},
      {"four bytes (emoji)", "\xF0\x9F\x95\x90", 0, 4},
      {"a stray continuation byte", "\x80\x80", 0, 1},
      {"a lead byte cut off at the end", "x\xE6\x97", 1, 1},
      {"a lead byte followed by ASCII", "\xC3" "a", 0, 1},
      {"an overlong lead byte C0", "\xC0\x80", 0, 1},
      {"a byte no character begins with (F8)", "\xF8\x80\x80\x80\x80", 0, 1},
      {"the last byte", "ab", 1, 1},
  };
  for (const TCharacterCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8CharacterBytes(c.text, c.at), c.bytes);
  }
}

#ifndef _WIN32  // the platform's text is UTF-8 on Linux, the ANSI code page on Windows
struct TPrefixCase {
  const char* name;
  std::string text;
  size_t characters;
  size_t bytes;
};

TEST(TextCharacters, FirstCharactersEndOnACharacterBoundary) {
  // Asking for more than the text holds gives its whole length. Three characters of "ab" plus an
  // emoji take 1 + 1 + 4 = 6 bytes.
  const TPrefixCase cases[] = {
      {"shorter than asked", "abc", 10, 3},
      {"exactly as long", "abc", 3, 3},
      {"none asked", "abc", 0, 0},
      {"empty", "", 5, 0},
      {"ASCII cut", "abcdef", 4, 4},
      {"cut after a two-byte character", "a\xC3\xBC" "b", 2, 3},
      {"three-byte characters count as one each", "\xE6\x97\xB6\xE6\x97\xB6\xE6\x97\xB6", 2, 6},
      {"a four-byte character at the cut stays whole", "ab\xF0\x9F\x95\x90" "c", 3, 6},
      {"broken bytes count one each", "\x80\xC3" "a", 2, 2},
  };
  for (const TPrefixCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BytesOfCharacters(c.text, c.characters), c.bytes);
  }
}
#endif

}  // namespace
