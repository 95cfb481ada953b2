// How the engine finds the font for a typeface name and style.
//
// The platform layer installs a matcher; a family that is not installed is matched to a
// substitute, so a matcher returns a face whenever the system has any font at all. Where the
// system names the face's file (fontconfig) the face is a path; where it only hands out the font's
// bytes (GDI's GetFontData) the face carries those bytes instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A whole font file, or a whole font collection, in memory; shared by all that read from it.
using TFontBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct TFontFace {
  std::string File;  // the font file; with Bytes only a name for messages
  int Index = 0;     // face index inside the file or collection
  bool EmboldenNeeded = false;  // bold asked for but the face found is not bold
  bool SlantNeeded = false;     // italic asked for but the face found is upright
  TFontBytes Bytes = nullptr;  // set: the face is read from these bytes, not from File

  bool Found() const { return !File.empty() || Bytes != nullptr; }
};

using TFontMatcher = std::function<TFontFace(const std::string& family, bool bold, bool italic)>;

void SetFontMatcher(TFontMatcher matcher);
TFontFace MatchFont(const std::string& family, bool bold, bool italic);

// The face for a character that the family's own face lacks: the first installed outline font,
// in the system's fixed order of preference, whose character map has it (colour fonts, which
// have no outlines, are passed over). When no font has it, the first font of that order, whose
// missing-glyph box then stands for the character. No face when the system has no font at all.
using TFontFallback =
    std::function<TFontFace(const std::string& family, bool bold, bool italic, char32_t code)>;

void SetFontFallback(TFontFallback fallback);
TFontFace FallbackFont(const std::string& family, bool bold, bool italic, char32_t code);

// Where font problems met while drawing are told (once each): the platform's diagnostics.
// Unset, they are only kept.
void SetFontProblemReporter(std::function<void(const std::string&)> reporter);
void ReportFontProblem(const std::string& message);
