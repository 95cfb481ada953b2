// The current FLTK event translated into the forms' terms: shift state, virtual-key code and the
// character a key produces.
#pragma once

#include "Forms.h"

// Shift, Ctrl, Alt and the mouse buttons held during the current event.
TShiftState ShiftStateOfEvent();
// The Windows virtual-key code of the current key event (letters upper case, 13 for Enter, 27
// for Escape, 37..40 for the arrows, 112.. for F1..); other keys keep FLTK's key number.
int VirtualKeyOfEvent();
// The character the current key event produces, as a key-press event sees it: letters, digits,
// punctuation, space, Enter '\r', Escape '\x1b', Backspace '\b', Tab '\t', Ctrl+letter control
// codes. 0 for keys that produce none (Shift, arrows, function keys, Delete, Alt combinations).
char KeyCharOfEvent();
