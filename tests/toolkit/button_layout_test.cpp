// Push buttons as every backend draws them: where the glyph, the caption and the focus
// rectangle go, which glyph a bit-button shows, and when the default button shows as default.
#include <gtest/gtest.h>

#include "ButtonLayout.h"
#include "EmbeddedResources.h"

namespace {

// Each row gives the button, caption and glyph sizes with the offsets expected from the button's
// top left corner. A pressed row is its unpressed twin with one pixel added to every checked
// offset, so glyph and caption move together and the gap between them stays.
TEST(ButtonLayout, GlyphAndCaptionCentredTogetherAndShiftedWhilePressed) {
  struct Case {
    const char* name;
    TPixelSize button, text, glyph;
    bool pressed;
    int glyphX, glyphY, textX, textY;  // the glyph's place only checked when there is one
  };
  // A zero width stands for no glyph: such a row reserves neither glyph space nor gap, and the
  // caption is centred alone.
  const TPixelSize none{}, tick{16, 16};
  const Case cases[] = {
      // (75 - 30) / 2 = 22, (25 - 13) / 2 = 6
      {"caption", {75, 25}, {30, 13}, none, false, 0, 0, 22, 6},
      {"caption, pressed", {75, 25}, {30, 13}, none, true, 0, 0, 23, 7},
      // 16 + gap 4 + 30 = 50 wide: (75 - 50) / 2 = 12, the glyph (25 - 16) / 2 = 4 down
      {"glyph and caption", {75, 25}, {30, 13}, tick, false, 12, 4, 32, 6},
      {"glyph and caption, pressed", {75, 25}, {30, 13}, tick, true, 13, 5, 33, 7},
      // no gap without a caption: (75 - 16) / 2 = 29
      {"glyph alone", {75, 25}, {0, 13}, tick, false, 29, 4, 45, 6},
      // wider than the button: (20 - 31) / 2 and (10 - 13) / 2 round towards zero
      {"caption wider than the button", {20, 10}, {31, 13}, none, false, 0, 0, -5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At 96 dots per inch the gap is 4 pixels, so with a glyph at 12 the caption starts at 12 + 16
    // + 4 = 32. An empty caption drops the gap and lands right behind the glyph, at 29 + 16 = 45.
    const TButtonLayout layout = LayOutButton(c.button, c.text, c.glyph, c.pressed, 96);
    if (c.glyph.Width > 0) {
      EXPECT_EQ(layout.GlyphX, c.glyphX);
      EXPECT_EQ(layout.GlyphY, c.glyphY);
    }
    EXPECT_EQ(layout.TextX, c.textX);
    EXPECT_EQ(layout.TextY, c.textY);
  }
}

// An inset of 4 on both sides leaves 75 - 8 = 67 by 25 - 8 = 17. Unlike glyph and caption, the
// rectangle does not take the pressed shift.
TEST(ButtonLayout, TheFocusRectangleLiesFourPixelsInsideWhetherPressedOrNot) {
  for (bool pressed : {false, true}) {
    const TButtonLayout layout = LayOutButton({75, 25}, {30, 13}, {16, 16}, pressed, 96);
    EXPECT_EQ(layout.FocusX, 4);
    EXPECT_EQ(layout.FocusY, 4);
    EXPECT_EQ(layout.FocusWidth, 67);
    EXPECT_EQ(layout.FocusHeight, 17);
  }
}

TEST(ButtonLayout, GlyphsOfBitButtons) {
  TForm form(nullptr);
  auto* plain = new TButton(&form, &form);
  auto* ok = new TBitBtn(&form, &form);
  ok->Kind = bkOK;
  auto* cancel = new TBitBtn(&form, &form);
  cancel->Kind = bkCancel;
  auto* pictured = new TBitBtn(&form, &form);
  pictured->GlyphResource = "cancel16.png";
  auto* okPictured = new TBitBtn(&form, &form);
  okPictured->Kind = bkOK;
  okPictured->GlyphResource = "cancel16.png";
  auto* broken = new TBitBtn(&form, &form);
  broken->GlyphResource = "Unit2.form";  // no picture
  auto* missing = new TBitBtn(&form, &form);
  missing->GlyphResource = "nowhere.png";

  // Null is the ordinary answer for a button without a glyph, and a resource that is missing or
  // does not decode gives the same answer, so callers must test for it before drawing.
  EXPECT_EQ(ButtonGlyph(*plain), nullptr);
  EXPECT_EQ(ButtonGlyph(*cancel), nullptr) << "only OK has a glyph of its own";
  EXPECT_EQ(ButtonGlyph(*broken), nullptr);
  EXPECT_EQ(ButtonGlyph(*missing), nullptr);

  const TRgbaPicture* tick = ButtonGlyph(*ok);
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick->Rgba, CheckMarkGlyph().Rgba);

  // The OK button with a picture of its own asks first: the named picture wins over the kind's.
  const TRgbaPicture* picture = ButtonGlyph(*okPictured);
  ASSERT_NE(picture, nullptr);
  TRgbaPicture expected;
  ASSERT_TRUE(DecodePicture(EmbeddedResource("cancel16.png"), 16, expected, nullptr));
  EXPECT_EQ(picture->Width, 16);
  EXPECT_EQ(picture->Rgba, expected.Rgba);
  // These compare addresses, not pixels: two buttons naming the same resource get the same picture
  // object, so changing it for one button would change it for the other.
  EXPECT_EQ(ButtonGlyph(*pictured), picture) << "decoded once";
  EXPECT_EQ(ButtonGlyph(*ok), tick) << "decoded once";
}

TEST(ButtonLayout, TheDefaultButtonShowsAsDefaultUnlessAnotherButtonHasTheFocus) {
  TForm form(nullptr);
  auto* save = new TButton(&form, &form);
  save->Default = true;
  auto* close = new TButton(&form, &form);
  auto* panel = new TPanel(&form, &form);
  // The field sits inside the panel rather than directly on the form, so its row also covers focus
  // in a nested control.
  auto* field = new TEdit(&form, panel);
  struct Case {
    const char* name;
    TButton* button;
    TControl* focused;
    bool expected;
  };
  const Case cases[] = {
      {"no focus", save, nullptr, true},
      {"focus on a text field", save, field, true},
      {"focus on a panel", save, panel, true},
      {"focus on another button", save, close, false},
      {"focus on itself (the focus frame shows then)", save, save, false},
      {"not the default button", close, nullptr, false},
      {"not the default button, focus on a text field", close, field, false},
  };
  // The focused control is passed in as an argument, so no window has to be shown or really
  // focused.
  for (const Case& c : cases) EXPECT_EQ(ShowsAsDefault(*c.button, c.focused), c.expected) << c.name;

  // On a form of its own the OK button has no rival, whereas the first form already has save as
  // its default button.
  TForm okForm(nullptr);
  auto* ok = new TBitBtn(&okForm, &okForm);
  ok->Kind = bkOK;
  EXPECT_TRUE(ShowsAsDefault(*ok, nullptr)) << "an OK bit-button is a default button by its kind";
  TButton loose(nullptr, nullptr);
  loose.Default = true;
  EXPECT_FALSE(ShowsAsDefault(loose, nullptr)) << "on no form";
}

}  // namespace
