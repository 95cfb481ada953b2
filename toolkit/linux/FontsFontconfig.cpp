// Display fonts through fontconfig: files registered as application fonts of the current
// configuration, FcFontMatch as the engine's font matcher and fontconfig's sorted list of fonts
// as its fallback for characters the matched font lacks.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "Diagnostics.h"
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

// Bumped by every change to the application fonts: the sorted lists are made again.
int fontGeneration = 0;

// The pattern asked for a family and style, with the configuration's and the default settings.
FcPattern* RequestPattern(FcConfig* config, const std::string& family, bool bold, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);  // outlines are needed, not bitmaps
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

TFontFace MatchWithFontconfig(const std::string& family, bool bold, bool italic) {
  TFontFace face;
  FcConfig* config = Config();
  FcPattern* pattern = config ? RequestPattern(config, family, bold, italic) : nullptr;
  if (!pattern) return face;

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

// One font of fontconfig's sorted list: its face and the characters it has.
struct TSortedFont {
  TFontFace Face;
  FcCharSet* Characters;  // owned
};

// Every installed outline font, best first, for a family and style: what FcFontSort gives with
// a character set, walked for the first font that has a character, without sorting anew for
// each character (the set only moves the fonts that have it ahead, in the same order).
class TSortedFonts {
 public:
  TSortedFonts(const std::string& family, bool bold, bool italic) {
    FcConfig* config = Config();
    FcPattern* pattern = config ? RequestPattern(config, family, bold, italic) : nullptr;
    if (!pattern) return;
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!sorted) return;
    for (int i = 0; i < sorted->nfont; ++i) Add(sorted->fonts[i], bold, italic);
    FcFontSetDestroy(sorted);
  }
  ~TSortedFonts() {
    for (const TSortedFont& font : fonts_) FcCharSetDestroy(font.Characters);
  }
  TSortedFonts(const TSortedFonts&) = delete;
  TSortedFonts& operator=(const TSortedFonts&) = delete;

  TFontFace Find(char32_t code) const {
    for (const TSortedFont& font : fonts_)
      if (FcCharSetHasChar(font.Characters, code)) return font.Face;
    return fonts_.empty() ? TFontFace{} : fonts_.front().Face;
  }

 private:
  // Colour fonts (emoji bitmaps, layered glyphs) and bitmap fonts have no outlines to extrude.
  void Add(FcPattern* font, bool bold, bool italic) {
    FcChar8* file = nullptr;
    FcCharSet* characters = nullptr;
    FcBool outline = FcFalse, color = FcFalse;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch || !characters) return;
    if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) return;
    if (FcPatternGetBool(font, FC_COLOR, 0, &color) == FcResultMatch && color) return;
    TSortedFont entry{{}, FcCharSetCopy(characters)};
    entry.Face.File = reinterpret_cast<const char*>(file);
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) entry.Face.Index = index;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    entry.Face.EmboldenNeeded = bold && weight < FC_WEIGHT_DEMIBOLD;
    entry.Face.SlantNeeded = italic && slant == FC_SLANT_ROMAN;
    fonts_.push_back(entry);
  }

  std::vector<TSortedFont> fonts_;
};

TFontFace FallbackWithFontconfig(const std::string& family, bool bold, bool italic, char32_t code) {
  static std::map<std::string, std::unique_ptr<TSortedFonts>> lists;
  static int listsGeneration = 0;
  if (listsGeneration != fontGeneration) lists.clear(), listsGeneration = fontGeneration;
  std::unique_ptr<TSortedFonts>& list = lists[family + (bold ? "\nbold" : "\n") + (italic ? "\nitalic" : "\n")];
  if (!list) list = std::make_unique<TSortedFonts>(family, bold, italic);
  return list->Find(code);
}

}  // namespace

int AddFontFile(const std::string& path) {
  FcConfig* config = Config();
  const int faces = CountFaces(path);
  if (!config || faces == 0) return 0;
  if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) return 0;
  RegisteredFiles().push_back(path);
  ++fontGeneration;
  return faces;
}

bool RemoveFontFile(const std::string& path) {
  std::vector<std::string>& files = RegisteredFiles();
  const auto found = std::find(files.begin(), files.end(), path);
  if (found == files.end()) return false;
  files.erase(found);
  ++fontGeneration;
  // Fontconfig can only drop all application fonts at once: drop them and add back the others.
  FcConfig* config = Config();
  FcConfigAppFontClear(config);
  for (const std::string& other : files)
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(other.c_str()));
  return true;
}

void BroadcastFontChange() {}

void InstallFontMatcher() {
  SetFontMatcher(MatchWithFontconfig);
  SetFontFallback(FallbackWithFontconfig);
  SetFontProblemReporter(ReportDiagnostic);
}
