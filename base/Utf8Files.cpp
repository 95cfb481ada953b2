/*
 * On Windows the mode is widened along with the path, since _wfopen takes both wide.
 */
#include "Utf8Files.h"

#include "UnicodeText.h"

std::FILE* OpenUtf8File(const std::string& path, const char* mode) {
#ifdef _WIN32
  return _wfopen(WideFromUtf8(path).c_str(), WideFromUtf8(mode).c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}
