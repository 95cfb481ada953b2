// Keyboard and mouse input on Win32: shift states, and key presses taken from the message loop
// to the form they are meant for before any control sees them.
#pragma once

#include <windowsx.h>  // GET_X_LPARAM, GET_Y_LPARAM

#include "Forms.h"

// The shift keys and mouse buttons held now.
TShiftState ShiftStateNow();
// From a mouse message's key flags (MK_*), with Alt read from the keyboard.
TShiftState ShiftStateOfMouse(WPARAM keys);
// A key-down message from the loop: when it is meant for one of our forms, the form's rules run
// first (with the character the key types) and the message, its character possibly changed, is
// handed on only if they leave the key unused. Returns false for messages that are none of
// ours, which the caller dispatches as usual.
bool RouteKeyMessage(MSG& message);
