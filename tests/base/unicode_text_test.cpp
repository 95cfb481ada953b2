// UTF-8 and UTF-16 text: the conversions at the wide functions of Windows and the characters a
// title is counted and cut in. Expected units and bytes are written out by hand from the code
// points (U+00FC u umlaut, U+6642 CJK "time", U+1F550 clock face one o'clock).
#include <gtest/gtest.h>

#include <string>

#include "UnicodeText.h"

namespace {

using namespace std::string_literals;

// Kept as a std::string so that the tables can join it to literals with +. A hex escape also can't
// swallow the letter joined on after it.
const std::string kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// Well-formed text: each converts to the other exactly, both ways.
struct TPairCase {
  const char* name;
  // A std::string, since a row may hold a zero: "a\0b\0"s keeps all four bytes, while a plain
  // literal would end at the first zero.
  std::string utf8;
  std::u16string utf16;
};

// A hex escape takes in every hex digit that follows, so a literal is split where the next letter
// is one: "\x9F" "e", but "\x90z" needs no split. For the clock emoji, U+1F550 less 0x10000 is
// 0xF550; its upper ten bits, 0x3D, give D83D and its lower ten, 0x150, give DD50.
const TPairCase kWellFormed[] = {
    {"empty", "", u""},
    {"ASCII", "Clock 12:00", u"Clock 12:00"},
    {"a zero inside, as in a stored value", "a\0b\0"s, u"a\0b\0"s},
    {"U+007F, the last one-byte character", "\x7F", u"\x007F"},
    {"U+0080, the first two-byte character", "\xC2\x80", u"\x0080"},
    {"two bytes: u umlaut", "Gr\xC3\xBC\xC3\x9F" "e", u"Gr\x00FC\x00DF" u"e"},
    {"U+07FF, the last two-byte character", "\xDF\xBF", u"\x07FF"},
    {"U+0800, the first three-byte character", "\xE0\xA0\x80", u"\x0800"},
    {"three bytes: CJK", "\xE6\x99\x82", u"\x6642"},
    {"three bytes: Cyrillic is two", "\xD0\x9F\xD1\x80\xD0\xB8", u"\x041F\x0440\x0438"},
    {"U+D7FF, just below the surrogates", "\xED\x9F\xBF", u"\xD7FF"},
    {"U+E000, just above the surrogates", "\xEE\x80\x80", u"\xE000"},
    {"U+FFFD itself", "\xEF\xBF\xBD", u"\xFFFD"},
    {"U+FFFF, the last three-byte character", "\xEF\xBF\xBF", u"\xFFFF"},
    {"U+10000, the first four-byte character: a surrogate pair", "\xF0\x90\x80\x80", u"\xD800\xDC00"},
    {"four bytes: a clock emoji", "\xF0\x9F\x95\x90", u"\xD83D\xDD50"},
    {"U+10FFFF, the last character", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    {"mixed", "a\xC3\xBC\xE6\x99\x82\xF0\x9F\x95\x90z", u"a\x00FC\x6642\xD83D\xDD50z"},
};

TEST(UnicodeText, WellFormedTextConvertsExactlyBothWays) {
  for (const TPairCase& c : kWellFormed) {
    // Names the row in a failure; the EXPECT checks let the remaining rows run after one fails.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
  }
}

// Ill-formed UTF-8: each maximal ill-formed subpart becomes one U+FFFD, the rest stays.
struct TUtf8Case {
  const char* name;
  // The input in the ill-formed UTF-8 test, but the expected result in the lone surrogate test,
  // which converts the other way.
  std::string utf8;
  std::u16string utf16;
};

TEST(UnicodeText, IllFormedUtf8BecomesOneReplacementForEachMaximalSubpart) {
  // A subpart runs as long as the bytes could still begin a valid character. E6 99 could go on to
  // E6 99 82, so it gives one U+FFFD. After E0 only A0 to BF may follow, so in E0 80 AF each byte
  // stands alone and gives three. ED allows 80 to 9F, F0 allows 90 to BF and F4 allows 80 to 8F.
  const TUtf8Case cases[] = {
      {"a stray continuation byte", "a\x80z", u"a\xFFFDz"},
      {"two continuation bytes: two parts", "\x80\xBF", u"\xFFFD\xFFFD"},
      {"a lead byte alone at the end", "a\xC3", u"a\xFFFD"},
      {"a lead byte before ASCII", "\xC3z", u"\xFFFDz"},
      {"three bytes cut short: one U+FFFD", "a\xE6\x99", u"a\xFFFD"},
      {"four bytes cut short before ASCII: one U+FFFD", "\xF0\x9F\x95z", u"\xFFFDz"},
      {"overlong two bytes (C0 AF for '/')", "\xC0\xAF", u"\xFFFD\xFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\xFFFD\xFFFD\xFFFD"},
      {"overlong four bytes", "\xF0\x80\x80\xAF", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"an encoded surrogate U+D800", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"bytes no character begins with", "\xF5\xF8\xFE\xFF", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"a whole character after a broken one", "\xE6\x99\xE6\x99\x82", u"\xFFFD\x6642"},
  };
  for (const TUtf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
  }
}

// Lone surrogates, as another program may store them: each becomes one U+FFFD.
TEST(UnicodeText, LoneSurrogatesBecomeOneReplacementEach) {
  const TUtf8Case cases[] = {
      {"a high surrogate at the end", "a" + kReplacementUtf8, u"a\xD83D"},
      {"a high surrogate before ASCII", kReplacementUtf8 + "b", u"\xD83D" u"b"},
      {"a low surrogate alone", "a" + kReplacementUtf8 + "b", u"a\xDD50" u"b"},
      {"a pair the wrong way round", kReplacementUtf8 + kReplacementUtf8, u"\xDD50\xD83D"},
      {"a high surrogate before a whole pair", kReplacementUtf8 + "\xF0\x9F\x95\x90", u"\xD83D\xD83D\xDD50"},
  };
  for (const TUtf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Checked in this direction only: U+FFFD doesn't tell which surrogate it replaced, so
    // converting back can't restore the input.
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
  }
}

struct TCharacterCase {
  const char* name;
  std::string text;
  // A byte offset, inside the text in every row and at the start of a character or of an
  // ill-formed subpart.
  size_t at;
  size_t bytes;
};

TEST(UnicodeText, ACharacterTakesItsWholeSequenceOrItsIllFormedSubpart) {
  // An ill-formed subpart has the length that the conversion turns into one U+FFFD: F0 9F 95
  // before x takes 3 bytes, while C0 takes 1 and leaves the 80 after it to be counted by itself.
  const TCharacterCase cases[] = {
      {"ASCII", "a\xC3\xBC", 0, 1},
      {"two bytes (u umlaut)", "a\xC3\xBC", 1, 2},
      {"three bytes (CJK)", "\xE6\x99\x82x", 0, 3},
      {"four bytes (emoji)", "\xF0\x9F\x95\x90", 0, 4},
      {"a stray continuation byte", "\x80\x80", 0, 1},
      {"a sequence cut off at the end: one U+FFFD", "x\xE6\x99", 1, 2},
      {"four bytes cut short before ASCII: one U+FFFD", "\xF0\x9F\x95x", 0, 3},
      {"a lead byte followed by ASCII", "\xC3" "a", 0, 1},
      {"an overlong lead byte C0", "\xC0\x80", 0, 1},
      {"E0 then a byte only an overlong form has", "\xE0\x80\x80", 0, 1},
      {"an encoded surrogate", "\xED\xA0\x80", 0, 1},
      {"a byte no character begins with (F8)", "\xF8\x80\x80\x80\x80", 0, 1},
      {"the last byte", "ab", 1, 1},
  };
  for (const TCharacterCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8CharacterBytes(c.text, c.at), c.bytes);
  }
}

struct TPrefixCase {
  const char* name;
  std::string text;
  // How many characters to keep; the next field is the length in bytes of that prefix, so the two
  // differ once a character takes more than one byte.
  size_t characters;
  size_t bytes;
};

TEST(UnicodeText, FirstCharactersEndOnACharacterBoundary) {
  // Asking for more than there is gives the whole length: 10 of "abc" is 3. With the emoji, 3
  // characters take 1 + 1 + 4 = 6 bytes, and the c is left out. For 80 C3 a, two characters are
  // the two broken bytes.
  const TPrefixCase cases[] = {
      {"shorter than asked", "abc", 10, 3},
      {"exactly as long", "abc", 3, 3},
      {"none asked", "abc", 0, 0},
      {"empty", "", 5, 0},
      {"ASCII cut", "abcdef", 4, 4},
      {"cut after a two-byte character", "a\xC3\xBC" "b", 2, 3},
      {"three-byte characters count as one each", "\xE6\x99\x82\xE6\x99\x82\xE6\x99\x82", 2, 6},
      {"a four-byte character at the cut stays whole", "ab\xF0\x9F\x95\x90" "c", 3, 6},
      {"broken bytes count one a subpart", "\x80\xC3" "a", 2, 2},
      {"a sequence cut short counts once", "\xE6\x99" "ab", 2, 3},
  };
  for (const TPrefixCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BytesOfCharacters(c.text, c.characters), c.bytes);
  }
}

// What counts as one character is what becomes one code point in UTF-16: a title cut after n
// characters holds n code points on Windows too.
TEST(UnicodeText, CharactersCountedAreTheCodePointsConverted) {
  // The first text has 4 characters but 5 UTF-16 units, because the emoji is a pair. The second
  // has 8: 80, E6 99, C3, z, F0 9F 95, ED, A0 and 80. The third has 7, one for each byte.
  const std::string texts[] = {"a\xC3\xBC\xE6\x99\x82\xF0\x9F\x95\x90", "\x80\xE6\x99\xC3z\xF0\x9F\x95\xED\xA0\x80",
                               "\xF4\x90\x80\x80\xE0\x80\xAF"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    size_t characters = 0;
    // Each step must be at least one byte, or the loop would never end.
    for (size_t at = 0; at < text.size(); at += Utf8CharacterBytes(text, at)) ++characters;
    const std::u16string utf16 = Utf16FromUtf8(text);
    size_t codePoints = 0;
    // A pair moves i on by two but codePoints by one, so D83D DD50 counts once.
    for (size_t i = 0; i < utf16.size(); ++i, ++codePoints)
      if (utf16[i] >= 0xD800 && utf16[i] <= 0xDBFF) ++i;  // a pair: the conversion makes only whole ones
    EXPECT_EQ(characters, codePoints);
  }
}

#ifdef _WIN32
// Built only for Windows, where wchar_t has 16 bits and an emoji takes two of them; elsewhere it's
// often 32 bits wide and these literals wouldn't match.
TEST(UnicodeText, WideTextIsUtf16) {
  EXPECT_EQ(WideFromUtf8("a\xC3\xBC\xF0\x9F\x95\x90"), L"a\x00FC\xD83D\xDD50");
  // The extra high surrogate at the end has no partner and comes out as U+FFFD, so wide text
  // follows the same rule as UTF-16 text.
  EXPECT_EQ(Utf8FromWide(L"a\x00FC\xD83D\xDD50\xD83D"), "a\xC3\xBC\xF0\x9F\x95\x90" + kReplacementUtf8);
}
#endif

}  // namespace
