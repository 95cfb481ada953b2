/*
 * Both conversions call the system twice, first for the length and then to fill a string of that
 * size, and opening a file widens the path and the mode alike.
 */
#include "Utf8Files.h"

#include <windows.h>

std::wstring WidenUtf8(const std::string& text) {
  // The system call fails on a length of 0, so empty text returns here.
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

std::string NarrowToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), length, nullptr, nullptr);
  return narrow;
}

std::FILE* OpenUtf8File(const std::string& path, const char* mode) {
  return _wfopen(WidenUtf8(path).c_str(), WidenUtf8(mode).c_str());
}
