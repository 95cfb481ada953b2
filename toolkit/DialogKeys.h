// The dialog rules of every form, on the controls alone: the focus order that Tab follows, the
// buttons that Enter and Escape press, and what pressing a button does.
#pragma once

#include "Forms.h"

// Whether the control can hold the focus: it is in the focus order and it and all its parents
// below the form are visible. Controls clipped out of sight by their parent still can.
bool CanTakeFocus(const TControl& control);
// The focus order of the form, without controls that can't take the focus.
std::vector<TControl*> FocusableControls(const TForm& form);
// The control after (or before, backwards) current in the focus order, wrapping round; the first
// (last) one when current is not in it; nullptr when nothing can take the focus.
TControl* NextFocus(const TForm& form, const TControl* current, bool backwards);

// The button Enter presses when the focus is not on a push button, and the one Escape presses;
// nullptr when there is none. A bkOK bit-button is a default button, a bkCancel one a cancel
// button, as their kind implies.
TButton* DefaultButton(const TForm& form);
TButton* CancelButton(const TForm& form);

// What a button shows, with the kind of a bit-button filling in a missing caption.
std::string ButtonCaption(const TButton& button);
