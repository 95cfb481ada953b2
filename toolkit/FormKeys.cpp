/*
 * Passes one key press through the form's own handler, the focus and button rules and the focused
 * edit's handlers, stopping at the first that uses it. Handlers change the character in the stroke
 * itself, so later steps and the caller see what they left.
 */
#include "FormKeys.h"

#include "DialogKeys.h"

namespace {

template <class Handler>
void Guarded(Handler handler) {
  if (Application) Application->Guard(handler);
  else handler();
}

TKeyOutcome Used() { return {true, nullptr}; }

}  // namespace

TKeyOutcome HandleFormKey(TForm& form, TControl* focused, TKeyStroke& stroke) {
  char& character = stroke.Character;
  if (character && form.KeyPreview && form.OnKeyPress) {
    Guarded([&] { form.OnKeyPress(&form, character); });
    if (character == 0 || !form.Visible()) return Used();
  }

  const bool plain = !(stroke.Shift & (ssAlt | ssCtrl));
  auto* focusedButton = dynamic_cast<TButton*>(focused);
  // With no control to move to, Tab goes on to the edit's handlers.
  if (stroke.VirtualKey == vkTab && plain)
    if (TControl* next = NextFocus(form, focused, (stroke.Shift & ssShift) != 0)) return {true, next};
  if (stroke.VirtualKey == vkReturn && plain) {
    if (TButton* target = focusedButton ? focusedButton : DefaultButton(form)) {
      target->Click();
      return Used();
    }
  }
  if (stroke.VirtualKey == vkSpace && focusedButton && plain) {
    focusedButton->Click();
    return Used();
  }
  if (stroke.VirtualKey == vkEscape) {
    if (TButton* cancel = CancelButton(form)) cancel->Click();
    return Used();
  }

  if (auto* edit = dynamic_cast<TEdit*>(focused)) {
    if (edit->OnKeyDown && stroke.KeyDown) {
      // A copy: zeroing it uses the key up, but any other change is lost, as stroke.VirtualKey
      // stays the same.
      int key = stroke.VirtualKey;
      Guarded([&] { edit->OnKeyDown(edit, key, stroke.Shift); });
      if (key == 0) return Used();
    }
    if (character && edit->OnKeyPress) {
      Guarded([&] { edit->OnKeyPress(edit, character); });
      if (character == 0) return Used();
    }
  }
  return {};
}
