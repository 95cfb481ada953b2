// Splitting a line of text into runs that are drawn alike: one direction, one script, one font.
//
// Directions come from the Unicode bidirectional algorithm (FriBidi), scripts from the Unicode
// script property (HarfBuzz's tables), with characters common to all scripts (spaces, digits,
// punctuation) and combining marks taking the script of the text around them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TTextRun {
  std::size_t Start = 0, Length = 0;  // code points of the line, in reading order
  int Level = 0;                      // bidirectional embedding level; odd: right to left
  std::uint32_t Script = 0;           // ISO 15924 tag as HarfBuzz spells it (hb_script_t)
  int Font = 0;                       // the caller's font number

  bool RightToLeft() const { return Level % 2 != 0; }
  friend bool operator==(const TTextRun&, const TTextRun&) = default;
};

// Each character's resolved embedding level in a line that is a paragraph of its own, its
// direction taken from its first strong character (left to right when it has none), white
// space at its end on the paragraph's level.
std::vector<int> BidiLevels(const std::u32string& text);

// Each character's script; common and inherited characters take the script before them, or at
// the start the first one after them.
std::vector<std::uint32_t> ResolvedScripts(const std::u32string& text);

// The longest stretches of equal level, script and font, in reading order.
std::vector<TTextRun> SplitRuns(const std::vector<int>& levels, const std::vector<std::uint32_t>& scripts,
                                const std::vector<int>& fonts);

// Puts runs in the order they are drawn from left to right: from the highest level down to the
// lowest odd one, every sequence of runs at that level or higher is reversed.
void ToVisualOrder(std::vector<TTextRun>& runs);

// Whether a script's letters stand alone (Latin, Greek, Cyrillic, and text of no script): drawn
// with the font's own advances, neither kerned nor joined into ligatures.
bool IsAlphabeticScript(std::uint32_t script);

// Characters that only steer other characters (joiners, direction marks, variation selectors):
// they draw nothing and are never looked for in another font.
bool IsDefaultIgnorable(char32_t code);

// The one character that a cluster (a base and the marks after it) composes to, as Unicode
// composes it; 0 when it does not compose to one.
char32_t ComposedCluster(const std::u32string& line, std::size_t begin, std::size_t end);

// Whether the character attaches to the one before it (a combining mark, or an ignorable one):
// it stays in its base character's font when that font has it.
bool ExtendsPrevious(char32_t code);
