// Files named by UTF-8 paths on Windows, whose narrow file functions take the ANSI code page.
#pragma once

#include <cstdio>
#include <string>

// The UTF-16 form of a UTF-8 text (invalid bytes become U+FFFD).
std::wstring WidenUtf8(const std::string& text);
// The UTF-8 form of a UTF-16 text (a lone surrogate becomes U+FFFD).
std::string NarrowToUtf8(const std::wstring& text);
// _wfopen of a UTF-8 path; nullptr as fopen gives it.
std::FILE* OpenUtf8File(const std::string& path, const char* mode);
