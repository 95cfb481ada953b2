// Text fields on Win32: the system's wide EDIT control, which shows and edits any character as
// the system's own fields do, held to TEdit::MaxLength characters rather than UTF-16 units
// (TextFieldLimit.h).
#pragma once

#include <string>

#include "Win32Controls.h"

class TWin32EditPeer : public TWin32ControlPeer {
 public:
  // Makes the field's EDIT window in parentWindow at the control's place, with its text, font
  // and limit; the peer has no window when that fails.
  static TWin32EditPeer* Create(TEdit& edit, HWND parentWindow, DWORD style, TWin32FormPeer& formPeer);

  std::string Text() const override;
  void SetText(const std::string& text) override;
  void SelectAll() override;
  void FontChanged() override;
  // The control is about to show an edit of the user's (EN_UPDATE): what goes beyond the most
  // characters is taken back.
  void TextEdited();

 private:
  TWin32EditPeer(TEdit& edit, HWND window, TWin32FormPeer& formPeer);
  std::wstring WindowText() const;

  std::wstring accepted_;      // the text after the last edit, within the limit
  bool settingText_ = false;  // SetText is not held to the limit
};
