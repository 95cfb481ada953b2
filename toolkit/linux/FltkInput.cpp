/*
 * Translates whatever event FLTK is handling now, read from its global event state, so the results
 * hold only while that event is being handled. The key code comes from the key alone, whereas the
 * character also depends on the modifiers and the text FLTK composed.
 */
#include "FltkInput.h"

#include <FL/Fl.H>

TShiftState ShiftStateOfEvent() {
  const int state = Fl::event_state();
  TShiftState shift = 0;
  if (state & FL_SHIFT) shift |= ssShift;
  if (state & FL_ALT) shift |= ssAlt;
  if (state & FL_CTRL) shift |= ssCtrl;
  if (state & FL_BUTTON1) shift |= ssLeft;
  if (state & FL_BUTTON2) shift |= ssMiddle;
  if (state & FL_BUTTON3) shift |= ssRight;
  return shift;
}

int VirtualKeyOfEvent() {
  const int key = Fl::event_key();
  if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
  if ((key >= '0' && key <= '9') || key == ' ') return key;
  // Function keys are numbered on from FL_F, so F5 gives 112 + 4 = 116.
  if (key >= FL_F + 1 && key <= FL_F + 24) return 112 + (key - FL_F - 1);
  // Keypad digits keep codes of their own, apart from the main row: keypad 7 gives 103, the main 7
  // gives 55.
  if (key >= FL_KP + '0' && key <= FL_KP + '9') return 96 + (key - FL_KP - '0');
  switch (key) {
    case FL_BackSpace: return 8;
    case FL_Tab: return 9;
    case FL_Enter: case FL_KP_Enter: return 13;
    case FL_Shift_L: case FL_Shift_R: return 16;
    case FL_Control_L: case FL_Control_R: return 17;
    case FL_Alt_L: case FL_Alt_R: return 18;
    case FL_Pause: return 19;
    case FL_Caps_Lock: return 20;
    case FL_Escape: return 27;
    case FL_Page_Up: return 33;
    case FL_Page_Down: return 34;
    case FL_End: return 35;
    case FL_Home: return 36;
    case FL_Left: return 37;
    case FL_Up: return 38;
    case FL_Right: return 39;
    case FL_Down: return 40;
    case FL_Insert: return 45;
    case FL_Delete: return 46;
    default: return key;
  }
}

char KeyCharOfEvent() {
  // Ctrl is left out of this test, so control codes still arrive through the event text.
  if (Fl::event_state() & (FL_ALT | FL_META)) return 0;
  const int key = Fl::event_key();
  if (key == FL_Delete) return 0;
  if (key == FL_Enter || key == FL_KP_Enter) return '\r';
  if (key == FL_Escape) return '\x1b';
  if (key == FL_BackSpace) return '\b';
  if (key == FL_Tab) return '\t';
  if (Fl::event_length() <= 0 || !Fl::event_text()) return 0;
  const unsigned char first = static_cast<unsigned char>(Fl::event_text()[0]);
  if (first < 0x80) return first == 0x7f ? 0 : char(first);
  // UTF-8: characters of Latin-1 come through as their code, others as '?'.
  const unsigned char second = static_cast<unsigned char>(Fl::event_text()[1]);
  // Two-byte sequences led by c2 or c3 cover 0x80 to 0xff: c3 a9 gives 0xc0 | 0x29 = 0xe9.
  if ((first == 0xc2 || first == 0xc3) && (second & 0xc0) == 0x80)
    return char(((first & 0x03) << 6) | (second & 0x3f));
  return '?';
}
