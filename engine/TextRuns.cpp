/*
 * Turns a line of code points into levels and scripts, joins these with the caller's font numbers
 * into runs, and puts the runs in drawing order. BidiLevels and ResolvedScripts return one entry
 * per code point, which SplitRuns reads by a shared index. ToVisualOrder then moves whole runs and
 * leaves each Start and Length in reading order. The other functions classify scripts and
 * characters or compose clusters, and no state is kept between calls.
 */
#include "TextRuns.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace {

bool IsNeutralScript(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

}  // namespace

std::vector<int> BidiLevels(const std::u32string& text) {
  const auto length = FriBidiStrIndex(text.size());
  std::vector<int> result(text.size(), 0);
  if (text.empty()) return result;
  static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
  const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  fribidi_get_bidi_types(chars, length, types.data());
  fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
  // Goes in as neutral, so the text decides, and comes back holding the resolved direction, which
  // the reordering call below needs.
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0)
    return result;  // out of memory: all left to right
  // Only the levels are wanted (rule L1 for the line's end); the runs are reordered by the caller.
  if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), length, 0, direction, levels.data(), nullptr, nullptr) == 0)
    return result;
  // Copied only once both calls have succeeded, so a failure returns plain zeros and not
  // half-finished levels.
  std::copy(levels.begin(), levels.end(), result.begin());
  return result;
}

std::vector<std::uint32_t> ResolvedScripts(const std::u32string& text) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<std::uint32_t> scripts(text.size(), HB_SCRIPT_COMMON);
  hb_script_t current = HB_SCRIPT_COMMON;
  // The text's size stands for "no real script found yet".
  std::size_t firstReal = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const hb_script_t script = hb_unicode_script(unicode, text[i]);
    if (!IsNeutralScript(script)) {
      current = script;
      firstReal = std::min(firstReal, i);
    }
    scripts[i] = current;
  }
  // For "(", a Hebrew letter and "a", the loop gives common, Hebrew, Latin; this fill turns the
  // "(" Hebrew. A line with no real script stays common throughout, and the test keeps the index
  // in bounds.
  if (firstReal < text.size())
    std::fill(scripts.begin(), scripts.begin() + long(firstReal), scripts[firstReal]);
  return scripts;
}

// The three arrays must be equally long, since only the size of levels bounds the loop. Levels 0,
// 0, 1 with one script and font give two runs: start 0 length 2, and start 2 length 1.
std::vector<TTextRun> SplitRuns(const std::vector<int>& levels, const std::vector<std::uint32_t>& scripts,
                                const std::vector<int>& fonts) {
  std::vector<TTextRun> runs;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (!runs.empty()) {
      TTextRun& last = runs.back();
      if (last.Level == levels[i] && last.Script == scripts[i] && last.Font == fonts[i]) {
        ++last.Length;
        continue;
      }
    }
    runs.push_back({i, 1, levels[i], scripts[i], fonts[i]});
  }
  return runs;
}

void ToVisualOrder(std::vector<TTextRun>& runs) {
  // With no odd level, lowestOdd stays above every real level and the loop below never runs.
  int highest = 0, lowestOdd = 1 << 30;
  for (const TTextRun& run : runs) {
    highest = std::max(highest, run.Level);
    if (run.RightToLeft()) lowestOdd = std::min(lowestOdd, run.Level);
  }
  // Runs A, B, C, D at levels 0, 1, 2, 1: level 2 reverses C alone, level 1 turns B C D into D C
  // B, giving A D C B.
  for (int level = highest; level >= lowestOdd; --level) {
    for (auto begin = runs.begin(); begin != runs.end();) {
      if (begin->Level < level) {
        ++begin;
        continue;
      }
      auto end = std::find_if(begin, runs.end(), [level](const TTextRun& run) { return run.Level < level; });
      std::reverse(begin, end);
      begin = end;
    }
  }
}

bool IsAlphabeticScript(std::uint32_t script) {
  switch (hb_script_t(script)) {
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
    // Of the three neutral values, ResolvedScripts can return only common, and only for a line
    // with no real script.
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_INHERITED:
    case HB_SCRIPT_UNKNOWN:
      return true;
    default:
      return false;
  }
}

bool IsDefaultIgnorable(char32_t c) {
  // Unicode's Default_Ignorable_Code_Point property, less the Hangul fillers that fonts draw.
  return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFF8) ||
         (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// Needs begin < end. Folds from the left: e with U+0302 gives U+00EA, and that with U+0301 gives
// U+1EBF. A lone character returns itself.
char32_t ComposedCluster(const std::u32string& line, std::size_t begin, std::size_t end) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  hb_codepoint_t composed = line[begin];
  for (std::size_t i = begin + 1; i < end; ++i) {
    if (IsDefaultIgnorable(line[i])) continue;
    hb_codepoint_t next = 0;
    if (!hb_unicode_compose(unicode, composed, line[i], &next)) return 0;
    composed = next;
  }
  return composed;
}

bool ExtendsPrevious(char32_t code) {
  // Tested first because joiners such as U+200D are format characters, which the mark categories
  // below would miss.
  if (IsDefaultIgnorable(code)) return true;
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), code)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}
