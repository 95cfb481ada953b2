// Display fonts: registering a font file for this process and finding font files by name.
#pragma once

#include <string>

// Makes the font file available to this process under its family name. Returns the number of
// fonts added: 0 when the file is missing or is not a font.
int AddFontFile(const std::string& path);
// Withdraws a file added by AddFontFile; false when it was not added.
bool RemoveFontFile(const std::string& path);
// Tells the desktop that the set of fonts changed (nothing to tell on Linux).
void BroadcastFontChange();
// Installs the system's font matching as the engine's font matcher.
void InstallFontMatcher();
