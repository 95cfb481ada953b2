// Alignment of controls in their parents, as the window backend applies it on every resize.
#include <gtest/gtest.h>

#include "Layout.h"

namespace {

// Position and size as one value, so that a single comparison covers all four numbers.
struct TBounds {
  int left, top, width, height;
  friend bool operator==(const TBounds&, const TBounds&) = default;
};
TBounds BoundsOf(const TControl& c) { return {c.Left, c.Top, c.Width, c.Height}; }

// Lets gtest print a mismatch as "1,145 440x241". It must stay in the namespace of TBounds, where
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const TBounds& b) {
  return out << b.left << "," << b.top << " " << b.width << "x" << b.height;
}

// The settings dialog's frame: a raised client panel holding a bordered top band and a doubly
// raised lower panel with a group box at a fixed place.
class DialogLayoutTest : public ::testing::Test {
 protected:
  DialogLayoutTest() {
    panel1->Align = alClient;
    panel2->Align = alTop, panel2->BevelOuter = bvNone, panel2->BorderStyle = bsSingle;
    panel2->SetBounds(1, 1, 440, 144);
    panel3->Align = alClient, panel3->BevelInner = bvRaised;
    group->SetBounds(6, 9, 434, 89);
    button->SetBounds(188, 203, 75, 25);
  }
  TForm form{nullptr};
  // The first argument is the owner, the second the parent. Parents are declared before their
  // children because members are initialised in that order.
  TPanel* panel1 = new TPanel(&form, &form);
  TPanel* panel2 = new TPanel(&form, panel1);
  TPanel* panel3 = new TPanel(&form, panel1);
  TGroupBox* group = new TGroupBox(&form, panel3);
  TButton* button = new TButton(&form, panel3);
};

TEST_F(DialogLayoutTest, TopBandKeepsItsHeightAndTheRestGoesToTheLowerPanel) {
  const struct {
    int width, height;
    // The bevel of panel1 takes 1 pixel on each side. At 442 x 387 that leaves 440 x 385 from 1,1;
    // the band keeps its 144, so the lower panel starts at 145 and gets 385 - 144 = 241.
    TBounds band, lower;
  } sizes[] = {
      {442, 387, {1, 1, 440, 144}, {1, 145, 440, 241}},
      {600, 500, {1, 1, 598, 144}, {1, 145, 598, 354}},
      {300, 200, {1, 1, 298, 144}, {1, 145, 298, 54}},
  };
  for (const auto& s : sizes) {
    AlignControls(form, s.width, s.height);
    EXPECT_EQ(BoundsOf(*panel1), (TBounds{0, 0, s.width, s.height}));
    EXPECT_EQ(BoundsOf(*panel2), s.band) << s.width << "x" << s.height;
    EXPECT_EQ(BoundsOf(*panel3), s.lower) << s.width << "x" << s.height;
    EXPECT_EQ(BoundsOf(*group), (TBounds{6, 9, 434, 89}));  // not aligned: stays put
    EXPECT_EQ(BoundsOf(*button), (TBounds{188, 203, 75, 25}));
  }
}

TEST_F(DialogLayoutTest, AnAreaTooSmallLeavesAlignedControlsNoNegativeSize) {
  // Inside the bevel 58 pixels of height remain, from 1 to 59, less than the band's 144. The lower
  // panel must end at 59 rather than start at 145 with a height of -86.
  AlignControls(form, 100, 60);
  EXPECT_EQ(panel2->Height, 144);
  EXPECT_EQ(panel3->Top + panel3->Height, 59);  // squeezed to nothing inside the bevel
  EXPECT_GE(panel3->Height, 0);
}

TEST(Alignment, EdgesInTurnThenTheClientAndHiddenControlsTakeNoRoom) {
  TForm form(nullptr);
  auto* bottom = new TPanel(&form, &form);
  auto* left = new TPanel(&form, &form);
  auto* right = new TPanel(&form, &form);
  auto* top2 = new TPanel(&form, &form);
  auto* top1 = new TPanel(&form, &form);
  auto* hidden = new TPanel(&form, &form);
  auto* client = new TPanel(&form, &form);
  bottom->Align = alBottom, bottom->Height = 20;
  left->Align = alLeft, left->Width = 30;
  right->Align = alRight, right->Width = 40;
  top2->Align = alTop, top2->Top = 50, top2->Height = 10;
  top1->Align = alTop, top1->Top = 0, top1->Height = 15;  // above top2 by position, not by creation
  hidden->Align = alTop, hidden->Height = 99, hidden->SetVisible(false);
  client->Align = alClient;

  // Tops go first, ordered by Top: 0 to 15, then 15 to 25. The bottom takes 80 to 100 at full
  // width, so left and right share the 55 rows between. The client gets 200 - 30 - 40 = 130
  // columns. Had the hidden panel counted, its 99 rows would have used up nearly everything.
  AlignControls(form, 200, 100);
  EXPECT_EQ(BoundsOf(*top1), (TBounds{0, 0, 200, 15}));
  EXPECT_EQ(BoundsOf(*top2), (TBounds{0, 15, 200, 10}));
  EXPECT_EQ(BoundsOf(*bottom), (TBounds{0, 80, 200, 20}));
  EXPECT_EQ(BoundsOf(*left), (TBounds{0, 25, 30, 55}));
  EXPECT_EQ(BoundsOf(*right), (TBounds{160, 25, 40, 55}));
  EXPECT_EQ(BoundsOf(*client), (TBounds{30, 25, 130, 55}));
}

}  // namespace
