// A real font file under a family name of the test's choice: a copy of DejaVu Sans Bold whose
// family name is overwritten in place. The name keeps the length of "DejaVu Sans" (a shorter
// one is padded with blanks, which font matching ignores), so the name table keeps its layout.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline std::string WriteRenamedFont(const std::filesystem::path& file, std::string family) {
  const std::string from = "DejaVu Sans";
  EXPECT_LE(family.size(), from.size());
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
  std::ofstream(file, std::ios::binary) << bytes;
  return file.string();
}
