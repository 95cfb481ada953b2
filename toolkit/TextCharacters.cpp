/*
 * Measures characters in bytes, so that a cut falls between them; BytesOfCharacters adds up
 * lengths until the count or the text ends.
 */
#include "TextCharacters.h"

#include "Backend.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

size_t Utf8CharacterBytes(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 1;
  // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 exceed U+10FFFF, so they
  // stay at 1.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (at + length > text.size()) return 1;
  for (size_t i = 1; i < length; ++i)
    if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 1;
  return length;
}

size_t BytesOfCharacters(std::string_view text, size_t count) {
  size_t at = 0;
  for (size_t characters = 0; characters < count && at < text.size(); ++characters) at += CharacterBytes(text, at);
  return at;
}
