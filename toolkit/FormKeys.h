// The keyboard rules of every form, apart from any window system: what the form sees first, which
// key moves the focus, which presses a button and what reaches the focused text field.
//
// A backend turns its key event into a TKeyStroke, calls HandleFormKey with the control that has
// the focus, and then does what the outcome asks: move the focus, or hand the key on to the
// focused widget's own editing.
#pragma once

#include "Forms.h"

// The few keys the rules look at, as virtual-key codes (the Windows numbering).
enum TVirtualKey : int { vkTab = 9, vkReturn = 13, vkEscape = 27, vkSpace = 32 };

// One key press as the window system reports it.
struct TKeyStroke {
  int VirtualKey = 0;  // virtual-key code; letters upper case, both Enter keys vkReturn
  char Character = 0;  // what it types ('\r' Enter, '\t' Tab, '\x1b' Escape); 0: nothing
  TShiftState Shift = 0;
  // False when the window system passes the key on only as a shortcut, without a key-down for
  // the focused control: the text field's OnKeyDown is then not raised.
  bool KeyDown = true;
};

struct TKeyOutcome {
  bool Used = false;          // false: the focused widget's own handling (typing) follows
  TControl* Focus = nullptr;  // move the focus here and select its text; the key is used
};

// Runs the rules for one key press; focused may be nullptr. Handlers run under the application's
// error guard. In this order, the first that applies ends the key:
//   1. KeyPreview: the form's OnKeyPress sees the character first; a character set to 0 there,
//      or a form no longer visible afterwards, uses the key up.
//   2. Tab, Shift+Tab: the next (previous) control of the focus order takes the focus.
//   3. Enter: presses the focused push button, else the default button.
//   4. Space: presses the focused push button.
//   5. Escape: presses the cancel button when there is one; used up either way, so that it never
//      closes the window behind the form's back.
//   6. A focused text field: OnKeyDown (a key set to 0 uses it up), then OnKeyPress (likewise).
// Rules 2 to 4 do not apply with Alt or Ctrl held. stroke.Character comes back as the handlers
// left it.
TKeyOutcome HandleFormKey(TForm& form, TControl* focused, TKeyStroke& stroke);
