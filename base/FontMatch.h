// How the engine finds the font file for a typeface name and style.
//
// The platform layer installs a matcher (fontconfig on Linux); a family that is not installed is
// matched to a substitute, so a matcher returns a file whenever the system has any font at all.
#pragma once

#include <functional>
#include <string>

struct TFontFace {
  std::string File;  // empty: no font found
  int Index = 0;     // face index inside the file
  bool EmboldenNeeded = false;  // bold asked for but the face found is not bold
  bool SlantNeeded = false;     // italic asked for but the face found is upright
};

using TFontMatcher = std::function<TFontFace(const std::string& family, bool bold, bool italic)>;

void SetFontMatcher(TFontMatcher matcher);
TFontFace MatchFont(const std::string& family, bool bold, bool italic);
