// The frames every backend paints through the shared rules, pixel by pixel on a grid painter:
// W highlight, g shadow, d dark shadow, k black, b panel border, f button face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Painting.h"

namespace {

// Runs the shared painting rules on a grid of characters, so that a whole frame can be compared as
// rows of text. Fill turns each colour into a letter, while DrawText only notes the text and its
// place, leaving the rows as they were. Each test paints on a painter of its own, where a dot left
// over shows a pixel that nothing painted.
class TGridPainter : public TPainter {
 public:
  TGridPainter(int w, int h) : rows(h, std::string(w, '.')) {}

  void Fill(int x, int y, int w, int h, TColor color) override {
    // What falls outside the grid is dropped, so a caption wider than its box is simply cut off at
    // the edge.
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (j >= 0 && j < int(rows.size()) && i >= 0 && i < int(rows[j].size())) rows[j][i] = Letter(color);
  }
  // Each character 3 pixels wide, every line 4 high.
  TTextExtent MeasureText(const std::string& text, const TFont&) override { return {3 * int(text.size()), 4}; }
  void DrawText(const std::string& text, const TFont&, int x, int y) override {
    texts.push_back(text + " at " + std::to_string(x) + "," + std::to_string(y));
  }

  // Indexed by y first, then x.
  std::vector<std::string> rows;
  std::vector<std::string> texts;

 private:
  // A colour outside this list becomes "?", which no expected row contains, so a wrong colour
  // fails the comparison.
  static char Letter(TColor c) {
    if (c == TColor{255, 255, 255}) return 'W';
    if (c == TColor{128, 128, 128}) return 'g';
    if (c == TColor{64, 64, 64}) return 'd';
    if (c == TColor{0, 0, 0}) return 'k';
    if (c == TColor{100, 100, 100}) return 'b';
    if (c == TColor{212, 208, 200}) return 'f';
    return '?';
  }
};

using TRows = std::vector<std::string>;

TEST(Painting, BevelsAndButtonFaces) {
  struct Case {
    const char* name;
    int w, h;
    void (*paint)(TPainter&, int w, int h);
    TRows expected;
  };
  // The right and bottom lines own the shared corners, hence "WWWg" at the top and all "g" at the
  // bottom of a raised bevel. A default button spends one pixel all round on black, so 6 x 5
  // leaves a 4 x 3 button inside.
  const Case cases[] = {
      {"raised bevel", 4, 3, [](TPainter& p, int w, int h) { DrawBevel(p, 0, 0, w, h, true); },
       {"WWWg", "W..g", "gggg"}},
      {"lowered bevel", 4, 3, [](TPainter& p, int w, int h) { DrawBevel(p, 0, 0, w, h, false); },
       {"gggW", "g..W", "WWWW"}},
      {"button", 5, 4, [](TPainter& p, int w, int h) { DrawButtonFace(p, 0, 0, w, h, clBtnFace, false, false); },
       {"WWWWd", "Wffgd", "Wgggd", "ddddd"}},
      {"pressed button", 5, 4,
       [](TPainter& p, int w, int h) { DrawButtonFace(p, 0, 0, w, h, clBtnFace, true, false); },
       {"ggggg", "gfffg", "gfffg", "ggggg"}},
      {"default button", 6, 5,
       [](TPainter& p, int w, int h) { DrawButtonFace(p, 0, 0, w, h, clBtnFace, false, true); },
       {"kkkkkk", "kWWWdk", "kWggdk", "kddddk", "kkkkkk"}},
      {"pressed default button", 6, 5,
       [](TPainter& p, int w, int h) { DrawButtonFace(p, 0, 0, w, h, clBtnFace, true, true); },
       {"kkkkkk", "kggggk", "kgffgk", "kggggk", "kkkkkk"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGridPainter painter(c.w, c.h);
    c.paint(painter, c.w, c.h);
    EXPECT_EQ(painter.rows, c.expected);
  }
}

TEST(Painting, PanelBorderThenOuterThenInnerBevel) {
  TPanel panel(nullptr, nullptr);
  panel.Color = clBtnFace;
  panel.BorderStyle = bsSingle;
  panel.BevelOuter = bvRaised;
  panel.BevelInner = bvLowered;
  TGridPainter painter(8, 7);
  PaintPanel(painter, panel, 8, 7);
  // Each ring takes one pixel from every side: the border leaves 6 x 5 of the 8 x 7, the raised
  // bevel 4 x 3, and the lowered one 2 x 1 of face.
  EXPECT_EQ(painter.rows, (TRows{"bbbbbbbb", "bWWWWWgb", "bWgggWgb", "bWgffWgb", "bWWWWWgb", "bggggggb", "bbbbbbbb"}));
}

TEST(Painting, GroupBoxFrameStartsHalfTheCaptionDownAndTheCaptionCoversIt) {
  TGroupBox group(nullptr, nullptr);
  group.Color = clBtnFace;
  group.Caption = "ab";  // 6x4 on the grid painter
  TGridPainter painter(12, 8);
  PaintGroupBox(painter, group, 12, 8);
  // The caption is 4 high, so the frame starts at row 2. It is a shadow rectangle with a highlight
  // one to the right and down. The caption clears rows 0 to 3 from column 6, two pixels before its
  // text at 8, which is why the top lines stop there.
  EXPECT_EQ(painter.rows, (TRows{"ffffffffffff", "ffffffffffff", "ggggggffffff", "gWWWWWffffff", "gWffffffffgW",
                                 "gWffffffffgW", "gggggggggggW", "fWWWWWWWWWWW"}));
  EXPECT_EQ(painter.texts, std::vector<std::string>{"ab at 8,0"});
}

TEST(Painting, SystemColoursResolveToTheClassicScheme) {
  // The grid painter's "f" stands for this same value; the two have to change together.
  EXPECT_EQ(RgbOf(clBtnFace), (TColor{212, 208, 200}));
  EXPECT_EQ(RgbOf(clWindowText), (TColor{0, 0, 0}));
  EXPECT_EQ(RgbOf(clWindow), (TColor{255, 255, 255}));
  EXPECT_EQ(RgbOf(clGradientActiveCaption), (TColor{166, 202, 240}));
  EXPECT_EQ(RgbOf(clNavy), (TColor{0, 0, 128}));
}

}  // namespace
