// A real font file under a family name of the test's choice: a copy of DejaVu Sans Bold whose
// family name is overwritten in place. The name keeps the length of "DejaVu Sans" (a shorter
// one is padded with blanks, which fontconfig ignores), so the name table keeps its layout. GDI
// takes the blanks as part of the name: on Windows the name records get the shorter length.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FontMatch.h"

// Gives each record of the name table that holds `padded` (in one-byte or UTF-16 characters)
// the length of its first `length` characters.
inline void ShortenNameRecords(std::string& font, const std::string& padded, size_t length) {
  auto number = [&font](size_t at, int size) {
    size_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | std::uint8_t(font.at(at + i));
    return value;
  };
  size_t table = 0;
  for (size_t i = 0, count = number(4, 2); i < count; ++i)
    if (font.compare(12 + 16 * i, 4, "name") == 0) table = number(12 + 16 * i + 8, 4);
  ASSERT_NE(table, 0u) << "no name table";
  const size_t strings = table + number(table + 4, 2);
  std::string wide;
  for (char c : padded) wide += std::string{'\0', c};
  for (size_t i = 0, count = number(table + 2, 2); i < count; ++i) {
    const size_t record = table + 6 + 12 * i;
    const std::string text = font.substr(strings + number(record + 10, 2), number(record + 8, 2));
    const size_t shorter = text == padded ? length : text == wide ? 2 * length : 0;
    if (shorter) font[record + 8] = char(shorter >> 8), font[record + 9] = char(shorter & 0xFF);
  }
}

inline std::string WriteRenamedFont(const std::filesystem::path& file, std::string family) {
  const std::string from = "DejaVu Sans";
  EXPECT_LE(family.size(), from.size());
  [[maybe_unused]] const size_t length = family.size();
  family.resize(from.size(), ' ');
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty());
  auto replaceAll = [&bytes](const std::string& a, const std::string& b) {
    for (size_t at = bytes.find(a); at != std::string::npos; at = bytes.find(a, at + b.size()))
      bytes.replace(at, a.size(), b);
  };
  auto utf16 = [](const std::string& ascii) {  // the name table's big-endian UTF-16 entries
    std::string out;
    for (char c : ascii) out += std::string{'\0', c};
    return out;
  };
  replaceAll(from, family);
  replaceAll(utf16(from), utf16(family));
#ifdef _WIN32
  ShortenNameRecords(bytes, family, length);
#endif
  std::ofstream(file, std::ios::binary) << bytes;
  return file.string();
}

// Whether a matched face is the font file at the path: fontconfig names the file, GDI hands out
// the file's bytes.
inline bool FaceIsFile(const TFontFace& face, const std::string& path) {
  if (!face.Bytes) return face.File == path;
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return *face.Bytes == bytes;
}
