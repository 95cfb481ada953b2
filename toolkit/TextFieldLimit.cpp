#include "TextFieldLimit.h"

#include <algorithm>

namespace {

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
// Whether a cut at `at` would split a surrogate pair.
bool InsidePair(std::u16string_view text, size_t at) {
  return at > 0 && at < text.size() && IsHigh(text[at - 1]) && IsLow(text[at]);
}

}  // namespace

size_t Utf16Characters(std::u16string_view text) {
  size_t characters = 0;
  for (size_t at = 0; at < text.size(); ++at, ++characters)
    if (InsidePair(text, at + 1)) ++at;
  return characters;
}

TUnitRange OverflowOfEdit(std::u16string_view before, std::u16string_view after, size_t maxCharacters) {
  const size_t characters = Utf16Characters(after);
  if (characters <= maxCharacters) return {};
  // The edit replaced before's middle with after's: what both begin and end with stayed.
  size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  if (InsidePair(after, head)) --head;
  size_t tail = 0;
  const size_t longestTail = std::min(before.size(), after.size()) - head;
  while (tail < longestTail && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
  if (InsidePair(after, after.size() - tail)) --tail;
  // The inserted text is after[head, end); its last characters go, as many as are too many.
  const size_t end = after.size() - tail;
  size_t begin = end;
  for (size_t excess = characters - maxCharacters; excess > 0 && begin > head; --excess)
    begin -= InsidePair(after, begin - 1) ? 2 : 1;
  return {begin, end};
}
