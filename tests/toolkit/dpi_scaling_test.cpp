// Forms on denser screens: lengths grow with the dots per inch, a framed form takes its
// monitor's density before its window is made, a window moved to another density follows it,
// and the desktop's Xft.dpi is read as a density or refused.
#include <gtest/gtest.h>

#include "ButtonLayout.h"
#include "DpiScaling.h"
#include "FormPeer.h"
#include "StubPlatform.h"

namespace {

TEST(DpiScaling, LengthsGrowWithTheDensityToTheNearestPixel) {
  struct Case {
    int pixels, from, to, expected;
  };
  const Case cases[] = {
      {13, 96, 192, 26},  {13, 96, 144, 20},   // 19.5: halves go up
      {-11, 96, 144, -17}, {-13, 96, 144, -20},  // font heights are negative: halves go down
      {13, 96, 120, 16},  {20, 144, 96, 13},    // 16.25; 13.33
      {0, 96, 192, 0},    {7, 96, 96, 7},
      {7, 0, 192, 7},  // no density to scale from: unchanged
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScalePixels(c.pixels, c.from, c.to), c.expected) << c.pixels << " at " << c.from << " to " << c.to;
}

TEST(DpiScaling, XftDpiReadsAsWholeDotsPerInchOrIsRefused) {
  struct Case {
    const char* text;
    int dpi;
  };
  const Case cases[] = {
      {"192", 192}, {"144.0", 144}, {"120.4", 120}, {" 96 ", 96}, {"48", 48}, {"960", 960},
      {"", 0},      {"abc", 0},     {"192dpi", 0},  {"0", 0},     {"-96", 0}, {"47", 0},
      {"961", 0},   {"nan", 0},     {"inf", 0},     {"1e999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDotsPerInch(c.text), c.dpi) << '"' << c.text << '"';
}

// A form of a panel with a label in it and a button whose left edge touches the panel's right.
struct TSmallForm {
  TForm form{nullptr};
  TPanel* panel = new TPanel(&form, &form);
  TLabel* label = new TLabel(&form, panel);
  TButton* button = new TButton(&form, &form);
  TSmallForm() {
    form.ClientWidth = 101, form.ClientHeight = 51;
    form.Font.Height = -11;
    panel->SetBounds(1, 1, 9, 9);
    label->SetBounds(1, 2, 3, 4);
    label->Font.Height = -13;
    button->SetBounds(10, 1, 75, 25);
  }
};

TEST(DpiScaling, AFormScalesItsSizeEveryControlByItsEdgesAndEveryFont) {
  TSmallForm f;
  ScaleFormToDpi(f.form, 144);
  EXPECT_EQ(f.form.PixelsPerInch, 144);
  EXPECT_EQ(f.form.ClientWidth, 152);  // 151.5
  EXPECT_EQ(f.form.ClientHeight, 77);  // 76.5
  EXPECT_EQ(f.form.Font.Height, -17);  // -16.5
  // The panel's edges 1 and 10 at 1.5, 15: 2 to 15. Width by itself would give 14 (13.5) and an
  // overlap with the button.
  EXPECT_EQ((TRect{f.panel->Left, f.panel->Top, f.panel->Width, f.panel->Height}), (TRect{2, 2, 13, 13}));
  EXPECT_EQ(f.button->Left, f.panel->Left + f.panel->Width) << "touching controls still touch";
  EXPECT_EQ((TRect{f.button->Left, f.button->Top, f.button->Width, f.button->Height}), (TRect{15, 2, 113, 37}));
  // Inside the panel: edges 1, 4 across and 2, 6 down become 2, 6 and 3, 9.
  EXPECT_EQ((TRect{f.label->Left, f.label->Top, f.label->Width, f.label->Height}), (TRect{2, 3, 4, 6}));
  EXPECT_EQ(f.label->Font.Height, -20);

  ScaleFormToDpi(f.form, 96);  // back to the design's density: the design again
  EXPECT_EQ(f.form.PixelsPerInch, 96);
  EXPECT_EQ(f.form.ClientWidth, 101);
  EXPECT_EQ((TRect{f.panel->Left, f.panel->Top, f.panel->Width, f.panel->Height}), (TRect{1, 1, 9, 9}));
  EXPECT_EQ((TRect{f.label->Left, f.label->Top, f.label->Width, f.label->Height}), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(f.label->Font.Height, -13);
  EXPECT_EQ(f.form.Font.Height, -11);
}

class FormDensity : public ::testing::Test {
 protected:
  FormDensity() {
    SetSystem(&system);
    SetBackend(&backend);
  }
  ~FormDensity() override {
    SetBackend(nullptr);
    SetSystem(nullptr);
  }
  TStubSystem system;
  TRecordingBackend backend;
};

TEST_F(FormDensity, AFramedFormTakesTheDensityOfTheMonitorUnderItsCornerWhenItsWindowIsMade) {
  system.dpi = 192;
  TSmallForm f;
  f.form.Left = 391, f.form.Top = 147;
  f.form.Handle();
  EXPECT_EQ(f.form.PixelsPerInch, 192);
  EXPECT_EQ(f.form.ClientWidth, 202);
  EXPECT_EQ(f.label->Font.Height, -26);
  ASSERT_EQ(system.dpiAskedAt.size(), 1u);
  EXPECT_EQ(system.dpiAskedAt[0].X, 391);
  EXPECT_EQ(system.dpiAskedAt[0].Y, 147);
  EXPECT_EQ(f.form.Left, 391) << "the form stays where it picked its monitor";
  f.form.Show();
  EXPECT_EQ(f.form.ClientWidth, 202) << "scaled once";
}

TEST_F(FormDensity, FullScreenAndEmbeddedFormsKeepTheSizeTheyArePut) {
  system.dpi = 192;
  TSmallForm fullScreen, embedded;
  fullScreen.form.WindowState = wsMaximized;
  fullScreen.form.BorderStyle = bsNone;
  fullScreen.form.FormStyle = fsStayOnTop;
  embedded.form.ParentWindow = kStubFormHandle;
  for (TSmallForm* f : {&fullScreen, &embedded}) {
    f->form.Handle();
    EXPECT_EQ(f->form.PixelsPerInch, 96);
    EXPECT_EQ(f->form.ClientWidth, 101);
  }
}

// A window moved to a monitor of another density, as a backend's form peer reports it.
class TFontRecordingPeer : public TControlPeer {
 public:
  int FontChanges = 0;
  void FontChanged() override { ++FontChanges; }
};
class TMovingFormPeer : public TFormPeerBase {
 public:
  using TFormPeerBase::DpiChanged;
  using TFormPeerBase::TFormPeerBase;
  void Show() override {}
  void Hide() override {}
  HWND Handle() override { return 0; }
  int Placements = 0;

 protected:
  bool InsideSize(int& width, int& height) const override {
    width = form_.ClientWidth, height = form_.ClientHeight;
    return true;
  }
  void PlaceWidgets() override { ++Placements; }
  bool FocusWidget(TControl&) override { return false; }
  void ResizeInForeignParent(int, int) override {}
};

TEST(FormDensityChange, TheFormIsScaledItsWidgetsTakeTheirFontsAndArePlacedAgain) {
  TSmallForm f;
  TFontRecordingPeer labelPeer, buttonPeer;
  f.label->SetPeer(&labelPeer);
  f.button->SetPeer(&buttonPeer);
  TMovingFormPeer peer(f.form);
  EXPECT_TRUE(peer.DpiChanged(144));
  EXPECT_EQ(f.form.PixelsPerInch, 144);
  EXPECT_EQ(f.form.ClientWidth, 152);
  EXPECT_EQ(f.label->Font.Height, -20);
  EXPECT_EQ(labelPeer.FontChanges, 1) << "a control inside a panel too";
  EXPECT_EQ(buttonPeer.FontChanges, 1);
  EXPECT_EQ(peer.Placements, 1);
  EXPECT_FALSE(peer.DpiChanged(144));  // told again of the same density: nothing to do
  EXPECT_EQ(f.form.ClientWidth, 152);
  EXPECT_EQ(buttonPeer.FontChanges, 1);
  f.label->SetPeer(nullptr);
  f.button->SetPeer(nullptr);
}

TEST(FormDensityChange, TheFullScreenSaverKeepsCoveringItsMonitors) {
  TSmallForm f;
  f.form.WindowState = wsMaximized;
  f.form.BorderStyle = bsNone;
  f.form.FormStyle = fsStayOnTop;
  TMovingFormPeer peer(f.form);
  EXPECT_FALSE(peer.DpiChanged(192));
  EXPECT_EQ(f.form.PixelsPerInch, 96);
  EXPECT_EQ(f.form.ClientWidth, 101);
  EXPECT_EQ(peer.Placements, 0);
}

TEST(DpiScaling, ButtonsSpaceTheirGlyphAndFocusRectangleAndGrowTheirGlyphWithTheDensity) {
  // At 192: the gap 8 and the inset 8. 32 + 8 + 60 = 100 in a button of 150: 25 in.
  const TButtonLayout layout = LayOutButton({150, 50}, {60, 26}, {32, 32}, false, 192);
  EXPECT_EQ(layout.GlyphX, 25);
  EXPECT_EQ(layout.TextX, 65);
  EXPECT_EQ(layout.FocusX, 8);
  EXPECT_EQ(layout.FocusWidth, 134);

  TForm form(nullptr);
  form.PixelsPerInch = 192;
  auto* ok = new TBitBtn(&form, &form);
  ok->Kind = bkOK;
  auto* cancel = new TBitBtn(&form, &form);
  cancel->GlyphResource = "cancel16.png";
  const TRgbaPicture tick = CheckMarkGlyph();
  for (TBitBtn* button : {ok, cancel}) {
    const TRgbaPicture* glyph = ButtonGlyph(*button);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->Width, 32);
    EXPECT_EQ(glyph->Height, 32);
  }
  // Doubled, each pixel of the tick covers a square of four: one in the stroke and one beside it.
  const TRgbaPicture* doubled = ButtonGlyph(*ok);
  auto alpha = [](const TRgbaPicture& p, int x, int y) { return p.Rgba[size_t(y * p.Width + x) * 4 + 3]; };
  EXPECT_EQ(alpha(tick, 3, 7), 255);
  EXPECT_EQ(alpha(*doubled, 6, 14), 255);
  EXPECT_EQ(alpha(*doubled, 7, 15), 255);
  EXPECT_EQ(alpha(tick, 2, 7), 0);
  EXPECT_EQ(alpha(*doubled, 5, 14), 0);
}

TEST(DpiScaling, PicturesResizeByTheAreaEachNewPixelCovers) {
  // 2 x 1: an opaque red pixel and a clear one.
  const TRgbaPicture picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 0}};
  const TRgbaPicture doubled = ResizedPicture(picture, 4, 2);
  ASSERT_EQ(doubled.Width, 4);
  const std::vector<std::uint8_t> redRow = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(doubled.Rgba.begin(), doubled.Rgba.begin() + 16), redRow);
  EXPECT_EQ(std::vector<std::uint8_t>(doubled.Rgba.begin() + 16, doubled.Rgba.end()), redRow);
  // Halved: half covered by red, half by a clear pixel whose blue lends nothing.
  const TRgbaPicture halved = ResizedPicture(picture, 1, 1);
  EXPECT_EQ(halved.Rgba, (std::vector<std::uint8_t>{255, 0, 0, 128}));
  // At 1.5 times (3 x 1... of 2): the middle pixel covers half of each.
  const TRgbaPicture middle = ResizedPicture(picture, 3, 1);
  EXPECT_EQ(std::vector<std::uint8_t>(middle.Rgba.begin() + 4, middle.Rgba.begin() + 8),
            (std::vector<std::uint8_t>{255, 0, 0, 128}));
  EXPECT_EQ(ResizedPicture(picture, 0, 3).Width, 0);
  EXPECT_EQ(ResizedPicture(TRgbaPicture{}, 3, 3).Width, 0);
}

}  // namespace
