// A text field's most characters (TEdit::MaxLength) for a backend whose field counts UTF-16
// units instead, as the Win32 edit control does: a character above U+FFFF takes two units
// there, so a limit in units would let a field hold only half as many emoji or rare CJK
// characters. The backend lets its field take up to twice as many units and, after each edit,
// takes back what this finds beyond the limit.
#pragma once

#include <cstddef>
#include <string_view>

// Characters (code points) of UTF-16 text; a lone surrogate counts as one.
size_t Utf16Characters(std::u16string_view text);

// A range of UTF-16 units of a text: [Begin, End).
struct TUnitRange {
  size_t Begin = 0, End = 0;
  bool Empty() const { return Begin == End; }
};

// The field held `before` and holds `after` after one edit (typing, pasting, replacing a
// selection). When after has more than maxCharacters characters, the end of the inserted text
// that must go, as the system's own field refuses what does not fit: the inserted text's last
// characters, never half a surrogate pair; what was already there stays even when it alone is
// too long. Empty when all fits.
TUnitRange OverflowOfEdit(std::u16string_view before, std::u16string_view after, size_t maxCharacters);
