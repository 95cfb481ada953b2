// The keyboard rules of every form, without any window system: one table of key presses on the
// settings dialog's controls, each with what the handlers saw and what the backend is asked to do.
#include <gtest/gtest.h>

#include <string>

#include "FormKeys.h"

namespace {

// Readable names for the characters the rules care about.
std::string Shown(int character) {
  switch (character) {
    case '\t': return "Tab";
    case '\r': return "Enter";
    case '\x1b': return "Esc";
    case ' ': return "Space";
    default: return std::string(1, char(character));
  }
}

// The settings dialog's focus stops: the text field, the Cancel and OK bit-buttons clipped away
// below their group box (OK is the default button), and Close. Every handler writes to log.
// The form's OnKeyPress takes '#' away and hides the form on '!'; the field's OnKeyDown takes the
// Delete key (46) and its OnKeyPress the character '@'.
class FormKeysFixture {
 public:
  FormKeysFixture() {
    form.SetVisible(true);  // on screen, as far as the rules can tell
    group->SetBounds(6, 9, 434, 89);
    edit->TabOrder = 0;
    cancel->TabOrder = 1, cancel->Caption = "Cancel", cancel->SetBounds(132, 137, 100, 24);
    ok->TabOrder = 2, ok->Kind = bkOK, ok->SetBounds(13, 137, 100, 24);
    close->TabOrder = 3;
    form.KeyPreview = true;
    form.OnKeyPress = [this](TObject*, char& key) {
      log += "form " + Shown(key) + ";";
      if (key == '#') key = 0;
      if (key == '!') form.Hide();
    };
    edit->OnKeyDown = [this](TObject*, int& key, TShiftState) {
      log += "down " + std::to_string(key) + ";";
      if (key == 46) key = 0;
    };
    edit->OnKeyPress = [this](TObject*, char& key) {
      log += "press " + Shown(key) + ";";
      if (key == '@') key = 0;
    };
    cancel->OnClick = [this](TObject*) { log += "click cancel;"; };
    ok->OnClick = [this](TObject*) { log += "click ok(" + std::to_string(form.ModalResult) + ");"; };
    close->OnClick = [this](TObject*) { log += "click close;"; };
  }

  TControl* Named(const std::string& name) {
    if (name == "edit") return edit;
    if (name == "cancel") return cancel;
    if (name == "ok") return ok;
    if (name == "close") return close;
    return nullptr;
  }

  TForm form{nullptr};
  TPanel* panel = new TPanel(&form, &form);
  TGroupBox* group = new TGroupBox(&form, panel);
  TEdit* edit = new TEdit(&form, group);
  TBitBtn* cancel = new TBitBtn(&form, group);
  TBitBtn* ok = new TBitBtn(&form, group);
  TButton* close = new TButton(&form, panel);
  std::string log;
};

struct TKeyCase {
  const char* what;
  const char* focused;  // "edit", "cancel", "ok", "close"; "" for none
  TKeyStroke stroke;
  bool used;
  const char* focusTo;  // where the backend is asked to move the focus; "" for nowhere
  const char* log;
  bool preview = true;          // the form's KeyPreview
  bool closeIsCancel = false;   // Close is the cancel button
};

const TKeyCase kCases[] = {
    {"a letter: the form, then the field's key-down and key-press, then typing",
     "edit", {'A', 'a'}, false, "", "form a;down 65;press a;"},
    {"a key that types nothing raises no key-press",
     "edit", {112, 0}, false, "", "down 112;"},
    {"a key passed on only as a shortcut raises no key-down",
     "edit", {'A', 'a', 0, false}, false, "", "form a;press a;"},
    {"without key preview the form sees nothing",
     "edit", {'A', 'a'}, false, "", "down 65;press a;", false},
    {"a character the form takes away goes no further",
     "edit", {51, '#', ssShift}, true, "", "form #;"},
    {"a form hidden by its key-press goes no further",
     "edit", {49, '!', ssShift}, true, "", "form !;"},
    {"Tab from the field reaches the clipped Cancel button",
     "edit", {vkTab, '\t'}, true, "cancel", "form Tab;"},
    {"Shift+Tab from the field wraps round to Close",
     "edit", {vkTab, '\t', ssShift}, true, "close", "form Tab;"},
    {"Tab from Close wraps round to the field",
     "close", {vkTab, '\t'}, true, "edit", "form Tab;"},
    {"Tab with nothing focused goes to the first stop",
     "", {vkTab, '\t'}, true, "edit", "form Tab;"},
    {"Ctrl+Tab moves nothing and reaches the field",
     "edit", {vkTab, '\t', ssCtrl}, false, "", "form Tab;down 9;press Tab;"},
    {"Enter in the field presses the default button after setting the result",
     "edit", {vkReturn, '\r'}, true, "", "form Enter;click ok(1);"},
    {"Enter with nothing focused presses the default button",
     "", {vkReturn, '\r'}, true, "", "form Enter;click ok(1);"},
    {"Enter on a push button presses that button, not the default one",
     "close", {vkReturn, '\r'}, true, "", "form Enter;click close;"},
    {"Alt+Enter presses nothing",
     "edit", {vkReturn, 0, ssAlt}, false, "", "down 13;"},
    {"Space on the clipped Cancel button presses it",
     "cancel", {vkSpace, ' '}, true, "", "form Space;click cancel;"},
    {"Space in the field is typed",
     "edit", {vkSpace, ' '}, false, "", "form Space;down 32;press Space;"},
    {"Ctrl+Space on a button presses nothing",
     "close", {vkSpace, ' ', ssCtrl}, false, "", "form Space;"},
    {"Escape without a cancel button is used up and presses nothing",
     "edit", {vkEscape, '\x1b'}, true, "", "form Esc;"},
    {"Escape presses the cancel button wherever the focus is",
     "ok", {vkEscape, '\x1b'}, true, "", "form Esc;click close;", true, true},
    {"the field's key-down can take the key",
     "edit", {46, 0}, true, "", "down 46;"},
    {"the field's key-press can take the character",
     "edit", {50, '@', ssShift}, true, "", "form @;down 50;press @;"},
};

TEST(FormKeys, EachKeyPressTakesItsRoute) {
  for (const TKeyCase& c : kCases) {
    SCOPED_TRACE(c.what);
    FormKeysFixture dialog;
    dialog.form.KeyPreview = c.preview;
    dialog.close->Cancel = c.closeIsCancel;
    TKeyStroke stroke = c.stroke;
    const TKeyOutcome outcome = HandleFormKey(dialog.form, dialog.Named(c.focused), stroke);
    EXPECT_EQ(outcome.Used, c.used);
    EXPECT_EQ(outcome.Focus, dialog.Named(c.focusTo));
    EXPECT_EQ(dialog.log, c.log);
  }
}

// What a handler leaves in the character comes back to the backend, which may type it instead.
TEST(FormKeys, TheCharacterComesBackAsTheHandlersLeftIt) {
  FormKeysFixture dialog;
  dialog.form.OnKeyPress = [](TObject*, char& key) { key = char(key - 'a' + 'A'); };
  TKeyStroke stroke{'B', 'b'};
  const TKeyOutcome outcome = HandleFormKey(dialog.form, dialog.edit, stroke);
  EXPECT_FALSE(outcome.Used);
  EXPECT_EQ(stroke.Character, 'B');
  EXPECT_EQ(dialog.log, "down 66;press B;");
}

}  // namespace
