/*
 * Holds the installed matcher, fallback and reporter, each in a function-local static that is
 * built on first use, so one may be installed even during static initialization. While a lookup
 * has no callback it returns a default face, whose Found() is false, and a report without a
 * reporter does nothing. There is no locking: installing must not overlap a call on another
 * thread.
 */
#include "FontMatch.h"

#include <utility>

namespace {

TFontMatcher& InstalledMatcher() {
  static TFontMatcher matcher;
  return matcher;
}

TFontFallback& InstalledFallback() {
  static TFontFallback fallback;
  return fallback;
}

std::function<void(const std::string&)>& InstalledReporter() {
  static std::function<void(const std::string&)> reporter;
  return reporter;
}

}  // namespace

void SetFontMatcher(TFontMatcher matcher) { InstalledMatcher() = std::move(matcher); }

TFontFace MatchFont(const std::string& family, bool bold, bool italic) {
  const TFontMatcher& matcher = InstalledMatcher();
  return matcher ? matcher(family, bold, italic) : TFontFace{};
}

void SetFontFallback(TFontFallback fallback) { InstalledFallback() = std::move(fallback); }

TFontFace FallbackFont(const std::string& family, bool bold, bool italic, char32_t code) {
  const TFontFallback& fallback = InstalledFallback();
  return fallback ? fallback(family, bold, italic, code) : TFontFace{};
}

void SetFontProblemReporter(std::function<void(const std::string&)> reporter) {
  InstalledReporter() = std::move(reporter);
}

void ReportFontProblem(const std::string& message) {
  if (InstalledReporter()) InstalledReporter()(message);
}
