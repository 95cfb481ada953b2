// Characters of the program's narrow text, so that cutting a text never splits one: UTF-8 on
// Linux; the system's ANSI code page on Windows (one byte, or two after a DBCS lead byte).
#pragma once

#include <cstddef>
#include <string_view>

// Bytes of the UTF-8 character that begins at text[at] (at < text.size()): 1 to 4. A byte that
// does not begin a whole, well-formed sequence counts as a character of its own.
size_t Utf8CharacterBytes(std::string_view text, size_t at);

// Bytes of text's first `count` characters: all of text when it has no more than that. Looks at
// no more of text than those characters, so it costs the same for a short text and a huge one.
size_t BytesOfCharacters(std::string_view text, size_t count);
