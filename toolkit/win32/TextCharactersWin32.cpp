#include <windows.h>

#include "Backend.h"
#include "TextCharacters.h"

// The program's text is in the ANSI code page (the narrow Win32 functions): a DBCS lead byte
// and the byte after it make one character.
size_t CharacterBytes(std::string_view text, size_t at) {
  return IsDBCSLeadByte(static_cast<BYTE>(text[at])) && at + 1 < text.size() ? 2 : 1;
}
