/*
 * Converts between UTF-8 and UTF-16 by decoding one code point at a time and appending it in the
 * other form. Both decoders return the code point with the input length it took, and Convert
 * advances by that length. Malformed input decodes to U+FFFD, so the appenders receive only valid
 * code points and need no checks of their own. The character counting uses the same UTF-8 decoder
 * and therefore agrees with the conversions.
 */
#include "UnicodeText.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct TDecoded {
  char32_t CodePoint;
  size_t Length;  // bytes or units taken
};

// The well-formed UTF-8 sequences (the Unicode standard's table 3-7): a lead byte gives the
// length and the range of the second byte; every later byte is 80..BF.
TDecoded DecodeUtf8(std::string_view text, size_t at) {
  // Unsigned, since a plain char may be negative from 0x80 up and would fail the range tests.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  char32_t value = 0;
  // C0 and C1 are left out because they could only begin overlong forms. The mask keeps the lead
  // byte's payload bits.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07;
  else return {kReplacement, 1};
  if (lead == 0xE0) low = 0xA0;       // shorter forms are overlong
  else if (lead == 0xED) high = 0x9F;  // D800..DFFF are surrogates, not characters
  else if (lead == 0xF0) low = 0x90;
  else if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  for (size_t i = 1; i < length; ++i) {
    // The text ends inside the sequence; only the bytes present are taken, so E2 82 at the end
    // counts as one character of length 2.
    if (at + i >= text.size()) return {kReplacement, i};
    const unsigned char next = byte(i);
    // The offending byte is not consumed, as it may begin a character itself: E2 41 gives U+FFFD
    // and then "A". In E0 80 the second byte is below A0, so each byte becomes its own U+FFFD.
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {kReplacement, i};
    // Each later byte adds six bits: E2 82 AC goes 2, 0x82, 0x20AC.
    value = value << 6 | (next & 0x3F);
  }
  return {value, length};
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A high surrogate counts only with a low one right after it: D83D DE00 gives 0x10000 + (0x3D <<
// 10) + 0x200 = 0x1F600.
TDecoded DecodeUtf16(std::u16string_view text, size_t at) {
  const char32_t unit = text[at];
  if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]))
    return {0x10000 + ((unit - 0xD800) << 10) + (text[at + 1] - 0xDC00), 2};
  if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) return {kReplacement, 1};
  return {unit, 1};
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6);
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | c >> 12);
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | c >> 18);
    out += char(0x80 | (c >> 12 & 0x3F));
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(char32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out += char16_t(c);
    return;
  }
  // The reverse of DecodeUtf16: 0x1F600 less 0x10000 is 0xF600, whose upper ten bits give D83D and
  // lower ten DE00.
  out += char16_t(0xD800 + ((c - 0x10000) >> 10));
  out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
}

// Text of one form in the other, character by character.
template <class Out, class In>
Out Convert(In text, TDecoded (*decode)(In, size_t), void (*append)(char32_t, Out&)) {
  Out out;
  // Enough for UTF-8 to UTF-16, which never needs more units than bytes. The other way is a first
  // guess, as one unit can take three bytes.
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const TDecoded decoded = decode(text, at);
    append(decoded.CodePoint, out);
    // Length is at least 1 even for malformed input, which is what ends this loop.
    at += decoded.Length;
  }
  return out;
}

}  // namespace

size_t Utf8CharacterBytes(std::string_view text, size_t at) { return DecodeUtf8(text, at).Length; }

size_t BytesOfCharacters(std::string_view text, size_t count) {
  size_t at = 0;
  for (size_t characters = 0; characters < count && at < text.size(); ++characters) at += Utf8CharacterBytes(text, at);
  return at;
}

std::u16string Utf16FromUtf8(std::string_view text) { return Convert<std::u16string>(text, DecodeUtf8, AppendUtf16); }

std::string Utf8FromUtf16(std::u16string_view text) { return Convert<std::string>(text, DecodeUtf16, AppendUtf8); }

#ifdef _WIN32
// The element-wise copy and the pointer cast below both rely on the two types having the same
// width.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring WideFromUtf8(std::string_view text) {
  const std::u16string wide = Utf16FromUtf8(text);
  return std::wstring(wide.begin(), wide.end());
}

std::string Utf8FromWide(std::wstring_view text) {
  return Utf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}
#endif
