#include "FontMatch.h"

#include <utility>

namespace {

TFontMatcher& InstalledMatcher() {
  static TFontMatcher matcher;
  return matcher;
}

}  // namespace

void SetFontMatcher(TFontMatcher matcher) { InstalledMatcher() = std::move(matcher); }

TFontFace MatchFont(const std::string& family, bool bold, bool italic) {
  const TFontMatcher& matcher = InstalledMatcher();
  return matcher ? matcher(family, bold, italic) : TFontFace{};
}
