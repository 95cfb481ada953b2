// The program's text is UTF-8 everywhere inside; Windows takes and gives UTF-16 at its wide
// functions. These convert between the two and count characters (code points), with one rule
// for what is not well formed, so that a conversion never fails and never drops anything
// silently: each maximal ill-formed subpart becomes one U+FFFD REPLACEMENT CHARACTER. In UTF-8
// that is a byte that begins no sequence, or a lead byte with the continuation bytes that could
// still have made it whole (a sequence cut short, or one that would be overlong, a surrogate or
// above U+10FFFF at its next byte); in UTF-16 it is a lone surrogate, as the Unicode standard
// recommends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Bytes of the character that begins at text[at] (at < text.size()): 1 to 4 for a well-formed
// one; for an ill-formed subpart, the bytes of that subpart (at least 1), which stand for one U+FFFD.
size_t Utf8CharacterBytes(std::string_view text, size_t at);

// Bytes of text's first `count` characters: all of text when it has no more than that. Looks at
// no more of text than those characters, so it costs the same for a short text and a huge one.
size_t BytesOfCharacters(std::string_view text, size_t count);

std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

#ifdef _WIN32
// The same in the type of Windows' wide functions, whose wchar_t is a UTF-16 unit.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
#endif
