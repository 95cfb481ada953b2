// Push buttons: owner-drawn BUTTON controls with the classic face, the default button's heavy
// frame and the glyph a bit-button shows left of its caption.
#pragma once

#include "Win32Controls.h"

// Marks the buttons' peers among the others, for RedrawButtons.
class TWin32ButtonPeer : public TWin32ControlPeer {
 public:
  using TWin32ControlPeer::TWin32ControlPeer;
};

// WM_DRAWITEM of the button's parent.
void DrawButton(const DRAWITEMSTRUCT& item, TButton& button);
// Every button below parent draws again (the default frame follows the focus).
void RedrawButtons(const TWinControl& parent);
