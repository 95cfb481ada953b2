// Display fonts through fontconfig: files registered as application fonts of the current
// configuration, and FcFontMatch as the engine's font matcher.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "FontMatch.h"
#include "Fonts.h"

namespace {

// Files added and not yet removed, in the order of adding; a file added twice is here twice.
std::vector<std::string>& RegisteredFiles() {
  static std::vector<std::string> files;
  return files;
}

// Fontconfig's configuration, loaded once. Periodic rescans are turned off: a rescan builds a
// new configuration and would drop the application fonts.
FcConfig* Config() {
  static FcConfig* config = [] {
    FcConfig* current = FcConfigGetCurrent();
    if (current) FcConfigSetRescanInterval(current, 0);
    return current;
  }();
  return config;
}

// Number of faces fontconfig finds in a file; 0 for a missing file or one that is no font.
int CountFaces(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return 0;
  FcFontSet* faces = FcFontSetCreate();
  if (!faces) return 0;
  const auto* file = reinterpret_cast<const FcChar8*>(path.c_str());
  const unsigned count = FcFreeTypeQueryAll(file, -1, nullptr, nullptr, faces);
  FcFontSetDestroy(faces);
  return int(count);
}

TFontFace MatchWithFontconfig(const std::string& family, bool bold, bool italic) {
  TFontFace face;
  FcConfig* config = Config();
  FcPattern* pattern = FcPatternCreate();
  if (!config || !pattern) return face;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);  // outlines are needed, not bitmaps
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return face;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    face.File = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.Index = index;
    // The system's configuration may already ask for synthesis (an embolden flag, a shearing
    // matrix) and then reports the style asked for rather than the face's own.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcBool embolden = FcFalse;
    FcMatrix* matrix = nullptr;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
    const bool sheared = FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix && matrix->xy != 0;
    face.EmboldenNeeded = bold && (embolden || weight < FC_WEIGHT_DEMIBOLD);
    face.SlantNeeded = italic && (sheared || slant == FC_SLANT_ROMAN);
  }
  FcPatternDestroy(match);
  return face;
}

}  // namespace

int AddFontFile(const std::string& path) {
  FcConfig* config = Config();
  const int faces = CountFaces(path);
  if (!config || faces == 0) return 0;
  if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) return 0;
  RegisteredFiles().push_back(path);
  return faces;
}

bool RemoveFontFile(const std::string& path) {
  std::vector<std::string>& files = RegisteredFiles();
  const auto found = std::find(files.begin(), files.end(), path);
  if (found == files.end()) return false;
  files.erase(found);
  // Fontconfig can only drop all application fonts at once: drop them and add back the others.
  FcConfig* config = Config();
  FcConfigAppFontClear(config);
  for (const std::string& other : files)
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(other.c_str()));
  return true;
}

void BroadcastFontChange() {}

void InstallFontMatcher() { SetFontMatcher(MatchWithFontconfig); }
