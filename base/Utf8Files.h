// Files named by UTF-8 paths, on Windows too, whose narrow file functions take the ANSI code page.
#pragma once

#include <cstdio>
#include <string>

// fopen of a UTF-8 path (_wfopen on Windows); nullptr as fopen gives it.
std::FILE* OpenUtf8File(const std::string& path, const char* mode);
