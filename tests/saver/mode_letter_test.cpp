// The command-line readings: the mode letter and the window handle argument.
#include <gtest/gtest.h>

#include "ModeLetter.h"

namespace {

TEST(ModeLetter, SecondCharacterOfTheFirstArgumentUpperCased) {
  struct Case {
    std::vector<std::string> args;
    std::string letter;
  };
  const Case cases[] = {
      {{}, ""},
      {{""}, ""},
      {{"a"}, ""},                // fewer than two characters
      {{"s", "/c"}, ""},          // only the first argument counts
      {{"/s"}, "S"},
      {{"/S"}, "S"},
      {{"-s"}, "S"},
      {{"xs"}, "S"},              // any first character
      {{"/cx"}, "C"},
      {{"/c:1234"}, "C"},
      {{"/a", "5"}, "A"},
      {{"/z"}, "Z"},
      {{"/`"}, "`"},              // the neighbours of a..z stay as they are
      {{"/{"}, "{"},
      {{"/1"}, "1"},
      {{"//"}, "/"},
      {{"/\xC3\xA9"}, "\xC3"},  // "/é": the first byte of the UTF-8 character, unchanged
      {{"/s extra"}, "S"},        // one quoted word with a blank in it
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    EXPECT_EQ(ModeLetter(c.args), c.letter) << shown;
  }
}

TEST(WindowHandleArgument, DecimalDigitsWithinThe32BitSignedRange) {
  struct Case {
    std::string text;
    std::uintptr_t handle;
  };
  const Case cases[] = {
      {"1234", 1234},
      {"0", 0},
      {"007", 7},
      {"10", 10},  // trailing zeros are digits too
      {"100", 100},
      {"120", 120},
      {"2560", 2560},
      {"2147483640", 2147483640},
      {"2147483647", 2147483647},
      {"2147483648", 0},                 // above the range
      {"99999999999999999999", 0},       // would overflow 64 bits too
      {"184467440737095516161234", 0},
      {"", 0},
      {"abc", 0},
      {"12a", 0},
      {"-5", 0},
      {"+5", 0},
      {" 12", 0},
      {"12 ", 0},
      {"0x1F", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowHandleNumber(WindowHandleFromText(c.text)), c.handle) << "[" << c.text << "]";
}

TEST(WindowHandleArgument, TakesTheSecondArgumentOnly) {
  EXPECT_EQ(WindowHandleNumber(WindowHandleArgument({})), 0u);
  EXPECT_EQ(WindowHandleNumber(WindowHandleArgument({"/p"})), 0u);
  EXPECT_EQ(WindowHandleNumber(WindowHandleArgument({"/p", "4242", "17"})), 4242u);
  EXPECT_EQ(WindowHandleNumber(WindowHandleArgument({"4242", "x"})), 0u);
}

}  // namespace
