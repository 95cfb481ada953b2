// The words of a whole command line as the system hands it over in one piece (the program's name
// first), split by the screensaver's own rule rather than the C runtime's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Characters with codes up to 32 (blanks and control characters) separate words; bytes above 127
// are ordinary characters. A double quote opens or closes a group in which those characters
// belong to the word; the quote itself is dropped, and an unclosed group runs to the end. A
// backslash is an ordinary character. A word made only of quotes ("") is an empty word.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
