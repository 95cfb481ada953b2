// The face a text field shows its text in. FLTK 1.3 draws a field in one Xft face, where a
// character that face lacks is an empty box; the desktop's own fields take each character from
// a face that has it.
#pragma once

#include <FL/Enumerations.H>

// The field's own face when it has every character of text (UTF-8); otherwise the face of the
// same family name and weight that fontconfig matches with the text's characters, which ranks
// the characters a face has before its family: a Cyrillic, Greek or CJK title shows as text.
Fl_Font FieldFace(Fl_Font face, const char* text);
