#include "Backend.h"
#include "TextCharacters.h"

// The program's text is UTF-8 on Linux: FLTK, fontconfig and the registry file all take it so.
size_t CharacterBytes(std::string_view text, size_t at) { return Utf8CharacterBytes(text, at); }
