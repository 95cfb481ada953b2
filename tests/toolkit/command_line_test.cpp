// Splitting a whole command line into words: blanks and control characters separate, double
// quotes group and are dropped, and nothing else is special.
#include <gtest/gtest.h>

#include "CommandLine.h"

namespace {

using TWords = std::vector<std::string>;

TEST(CommandLine, SplitsIntoWords) {
  const struct {
    const char* what;
    std::string line;
    TWords words;
  } cases[] = {
      {"the program name alone", "zindleclock.scr", {"zindleclock.scr"}},
      {"the chooser's run switch", "C:\\WINDOWS\\zindleclock.scr /s", {"C:\\WINDOWS\\zindleclock.scr", "/s"}},
      {"a quoted program path with blanks, then a preview handle",
       "\"C:\\Program Files\\Zindle\\zindleclock.scr\" /p 1234",
       {"C:\\Program Files\\Zindle\\zindleclock.scr", "/p", "1234"}},
      {"blanks before, between and after", "   a    b   ", {"a", "b"}},
      {"nothing", "", {}},
      {"only blanks and control characters", " \t\r\n\x01\x1f ", {}},
      {"tabs and control characters separate like blanks", "a\tb\nc\rd\x01" "e\x1f" "f",
       {"a", "b", "c", "d", "e", "f"}},
      {"DEL and bytes above 127 are ordinary", "x.scr \x7f\xe9t\xe9 \xa0/c", {"x.scr", "\x7f\xe9t\xe9", "\xa0/c"}},
      {"quotes in the middle of a word join and vanish", "ab\"c d\"e f", {"abc de", "f"}},
      {"quotes group tabs too", "\"a\tb\" c", {"a\tb", "c"}},
      {"adjacent groups make one word", "\"a b\"\"c d\"", {"a bc d"}},
      {"an unclosed quote runs to the end", "x.scr /s \"a  b ", {"x.scr", "/s", "a  b "}},
      {"empty quotes are an empty word", "x.scr \"\" /s", {"x.scr", "", "/s"}},
      {"a backslash does not escape a quote", "\"C:\\dir\\\" /s", {"C:\\dir\\", "/s"}},
      {"a word ending in an opened quote", "/c\"", {"/c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.what;
}

// A NUL inside the text (not the end of it) is a separator like any code up to 32.
TEST(CommandLine, ANulSeparatesWords) {
  EXPECT_EQ(SplitCommandLine(std::string_view("/s\0" "5", 4)), (TWords{"/s", "5"}));
}

}  // namespace
