// The fonts Windows falls back to for characters a font lacks, as the engine's font fallback.
#pragma once

#include <string>

#include "FontMatch.h"

// The first font of the system's font folder, in Windows' own order of fallback fonts and then
// by file name, whose character map has the character.
TFontFace FallbackFromFontsFolder(const std::string& family, bool bold, bool italic, char32_t code);
