// The dialog rules every form follows: the Tab order, the buttons Enter and Escape press, and
// what pressing a button does.
#include <gtest/gtest.h>

#include "DialogKeys.h"

namespace {

// The settings dialog's focus stops: a text field, two bit-buttons clipped out of sight below
// their group box, Save, and Close.
class DialogKeysTest : public ::testing::Test {
 protected:
  DialogKeysTest() {
    edit->TabOrder = 0, cancelGlyph->TabOrder = 1, ok->TabOrder = 2, save->TabOrder = 3, close->TabOrder = 4;
    group->SetBounds(6, 9, 434, 89);
    ok->SetBounds(13, 137, 100, 24);  // below the group box's lower edge
    ok->Kind = bkOK;
    cancelGlyph->Caption = "Cancel";
  }
  TForm form{nullptr};
  TPanel* panel = new TPanel(&form, &form);
  TGroupBox* group = new TGroupBox(&form, panel);
  TLabel* label = new TLabel(&form, group);
  TEdit* edit = new TEdit(&form, group);
  TButton* save = new TButton(&form, group);
  TBitBtn* ok = new TBitBtn(&form, group);
  TBitBtn* cancelGlyph = new TBitBtn(&form, group);
  TButton* close = new TButton(&form, panel);
};

TEST_F(DialogKeysTest, TabWalksTheFocusOrderAndWrapsBothWays) {
  EXPECT_EQ(NextFocus(form, edit, false), cancelGlyph);  // a clipped button still takes the focus
  EXPECT_EQ(NextFocus(form, cancelGlyph, false), ok);
  EXPECT_EQ(NextFocus(form, close, false), edit);
  EXPECT_EQ(NextFocus(form, edit, true), close);
  EXPECT_EQ(NextFocus(form, nullptr, false), edit);  // from nowhere: the first
  EXPECT_EQ(NextFocus(form, label, true), close);    // from outside the order: the last
}

TEST_F(DialogKeysTest, HiddenControlsAndThoseInHiddenParentsAreSkipped) {
  save->SetVisible(false);
  EXPECT_EQ(NextFocus(form, ok, false), close);
  group->SetVisible(false);
  EXPECT_EQ(FocusableControls(form), std::vector<TControl*>{close});
  close->SetVisible(false);
  EXPECT_EQ(NextFocus(form, nullptr, false), nullptr);
}

TEST_F(DialogKeysTest, EnterAndEscapeButtons) {
  EXPECT_EQ(DefaultButton(form), ok);  // a bkOK bit-button is the default one
  EXPECT_EQ(CancelButton(form), nullptr);
  EXPECT_EQ(ButtonCaption(*ok), "OK");
  EXPECT_EQ(ok->PressResult(), mrOk);
  EXPECT_EQ(cancelGlyph->PressResult(), mrNone);  // a caption alone makes no cancel button

  close->Cancel = true;
  EXPECT_EQ(CancelButton(form), close);
  save->Default = true;
  EXPECT_EQ(DefaultButton(form), save);  // the first default one in the form's tree
}

TEST_F(DialogKeysTest, PressingGivesTheModalResultBeforeTheClickRuns) {
  TModalResult seenInClick = -1;
  ok->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, ok);
    seenInClick = form.ModalResult;
  };
  ok->Click();
  EXPECT_EQ(seenInClick, mrOk);

  form.ModalResult = mrNone;
  int clicks = 0;
  save->OnClick = [&](TObject*) { ++clicks; };
  save->Click();  // no modal result of its own: the form's stays
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form.ModalResult, mrNone);
}

}  // namespace
