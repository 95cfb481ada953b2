// Rules that every backend follows and the toolkit keeps once: which forms cover their monitor,
// which controls lie under windowed ones, the form a control is on, which control the pointer is
// over and the pointer's shape there, and the errors of drawing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Backend.h"
#include "DrawErrors.h"
#include "Forms.h"
#include "HitTest.h"
#include "StubPlatform.h"

namespace {

TEST(SharedRules, OnlyAMaximizedBorderlessTopMostFormCoversItsMonitor) {
  struct Case {
    TWindowState state;
    TBorderStyle border;
    TFormStyle style;
    bool fullScreen;
  };
  const Case cases[] = {
      {wsMaximized, bsNone, fsStayOnTop, true},     {wsNormal, bsNone, fsStayOnTop, false},
      {wsMaximized, bsSingle, fsStayOnTop, false},  {wsMaximized, bsDialog, fsStayOnTop, false},
      {wsMaximized, bsNone, fsNormal, false},       {wsNormal, bsSizeable, fsNormal, false},
  };
  for (const Case& c : cases) {
    TForm form(nullptr);
    form.WindowState = c.state;
    form.BorderStyle = c.border;
    form.FormStyle = c.style;
    EXPECT_EQ(WantsFullScreen(form), c.fullScreen) << c.state << " " << c.border << " " << c.style;
  }
}

TEST(SharedRules, LabelsAndPicturesAreGraphicAndEveryControlFindsItsForm) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form, &form);
  auto* label = new TLabel(&form, panel);
  auto* image = new TImage(&form, panel);
  auto* edit = new TEdit(&form, panel);
  EXPECT_TRUE(IsGraphic(*label));
  EXPECT_TRUE(IsGraphic(*image));
  EXPECT_FALSE(IsGraphic(*edit));
  EXPECT_FALSE(IsGraphic(*panel));
  EXPECT_EQ(FormOfControl(edit), &form);
  EXPECT_EQ(FormOfControl(&form), &form);
  TPanel loose(nullptr, nullptr);
  EXPECT_EQ(FormOfControl(&loose), nullptr);
  EXPECT_EQ(FormOfControl(nullptr), nullptr);
}

// A form of 200 x 100:
//   Button1 (10,10 40x20) with Label1 (0,0 100x50) made after it and Image1 (60,20 30x10);
//   Button2 (20,15 40x20) made after Button1, overlapping it; Hidden (0,60 50x20) invisible;
//   Panel1 (100,40 80x50) holding Edit1 (5,5 20x10) and Label2 (60,30 40x10), of which
//   only 20x10 shows inside the panel.
class HitTest : public ::testing::Test {
 protected:
  template <class T>
  T* Add(TWinControl* parent, const char* name, int left, int top, int width, int height) {
    auto* control = new T(&form, parent);
    control->Name = name;
    control->SetBounds(left, top, width, height);
    return control;
  }
  static std::string NameOf(const TControl* control) { return control ? control->Name : "nothing"; }

  TForm form{nullptr};
  TButton* button1 = Add<TButton>(&form, "Button1", 10, 10, 40, 20);
  TLabel* label1 = Add<TLabel>(&form, "Label1", 0, 0, 100, 50);
  TImage* image1 = Add<TImage>(&form, "Image1", 60, 20, 30, 10);
  TButton* button2 = Add<TButton>(&form, "Button2", 20, 15, 40, 20);
  TButton* hidden = Add<TButton>(&form, "Hidden", 0, 60, 50, 20);
  TPanel* panel1 = Add<TPanel>(&form, "Panel1", 100, 40, 80, 50);
  TEdit* edit1 = Add<TEdit>(panel1, "Edit1", 5, 5, 20, 10);
  TLabel* label2 = Add<TLabel>(panel1, "Label2", 60, 30, 40, 10);
};

TEST_F(HitTest, TheTopmostInnermostControlUnderThePoint) {
  hidden->SetVisible(false);
  struct Case {
    int x, y;
    const char* expected;
  };
  const Case cases[] = {
      {12, 12, "Button1"},   // under the label that was made after it
      {2, 2, "Label1"},      // the label where no button covers it
      {25, 20, "Button2"},   // made later, over Button1
      {59, 34, "Button2"},   // its last pixel
      {60, 34, "Label1"},    // one past it
      {50, 12, "Label1"},    // right of Button1 (10 to 49), above Button2 (from 15)
      {65, 25, "Image1"},    // a picture made after the label lies over it
      {95, 45, "Label1"},    // past the picture, still on the label
      {5, 65, "nothing"},    // a hidden control is not there
      {106, 46, "Edit1"},    // inside the panel's child
      {150, 80, "Panel1"},   // the panel's own area
      {165, 75, "Label2"},   // the part of the label inside the panel
      {185, 75, "nothing"},  // the part of the label sticking out of the panel
      {199, 99, "nothing"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameOf(ControlAt(form, c.x, c.y)), c.expected) << "at " << c.x << "," << c.y;
}

TEST_F(HitTest, AChildAmongCandidatesOnlyLooksAtTheDirectChildren) {
  // A backend whose windowed controls get their own events asks only about the others.
  auto withoutButtons = [](const TControl& c) { return !dynamic_cast<const TButton*>(&c); };
  EXPECT_EQ(NameOf(ChildAt(form, 12, 12, withoutButtons)), "Label1");
  EXPECT_EQ(NameOf(ChildAt(form, 12, 12)), "Button1");
  EXPECT_EQ(NameOf(ChildAt(form, 106, 46)), "Panel1");
}

TEST_F(HitTest, PointerShapes) {
  struct Case {
    const char* name;
    bool hiddenByCount;
    TCursor formCursor;
    TControl* over;
    TCursor overCursor;
    TPointerShape expected;
  };
  const Case cases[] = {
      {"a plain button", false, crDefault, button1, crDefault, TPointerShape::Arrow},
      {"a hand label", false, crDefault, label1, crHandPoint, TPointerShape::Hand},
      {"a hand button", false, crDefault, button1, crHandPoint, TPointerShape::Hand},
      {"a text field", false, crDefault, edit1, crDefault, TPointerShape::FieldsOwn},
      {"a text field asking for the hand", false, crDefault, edit1, crHandPoint, TPointerShape::FieldsOwn},
      {"the form's own area", false, crDefault, nullptr, crDefault, TPointerShape::Arrow},
      {"the own area of a hand form", false, crHandPoint, nullptr, crDefault, TPointerShape::Hand},
      {"a plain panel on a hand form", false, crHandPoint, panel1, crDefault, TPointerShape::Arrow},
      {"a form without pointer", false, crNone, label1, crHandPoint, TPointerShape::Hidden},
      {"a text field on a form without pointer", false, crNone, edit1, crDefault, TPointerShape::Hidden},
      {"a hand label, the count hiding it", true, crDefault, label1, crHandPoint, TPointerShape::Hidden},
      {"a text field, the count hiding it", true, crDefault, edit1, crDefault, TPointerShape::Hidden},
  };
  for (const Case& c : cases) {
    form.Cursor = c.formCursor;
    if (c.over) c.over->Cursor = c.overCursor;
    EXPECT_EQ(PointerShapeOver(form, c.over, c.hiddenByCount), c.expected) << c.name;
  }
}

class DrawErrors : public ::testing::Test {
 protected:
  DrawErrors() {
    SetBackend(&backend);
    app = std::make_unique<TApplication>();
    app->Title = "Clock";
  }
  ~DrawErrors() override {
    ShowDrawError();  // nothing kept for the next test
    app.reset();
    SetBackend(nullptr);
  }
  TRecordingBackend backend;
  std::unique_ptr<TApplication> app;
};

TEST_F(DrawErrors, TheFirstErrorOfADrawingShowsOnceAfterIt) {
  DrawKeepingErrors([] { throw std::runtime_error("first"); });
  DrawKeepingErrors([] { throw std::runtime_error("second"); });
  EXPECT_TRUE(backend.Messages.empty()) << "shown inside the drawing";
  ShowDrawError();
  ShowDrawError();
  ASSERT_EQ(backend.Messages.size(), 1u);
  EXPECT_EQ(backend.Messages[0].Text, "first.");
  EXPECT_EQ(backend.Messages[0].Icon, TMessageIcon::Error);
}

TEST_F(DrawErrors, AnErrorWhileABoxIsOpenIsDroppedAndOnlyTheOutermostBoxRunsIdleWork) {
  {
    const TOpenMessageBox outer;
    EXPECT_TRUE(outer.Outermost());
    {
      const TOpenMessageBox inner;
      EXPECT_FALSE(inner.Outermost());
      EXPECT_EQ(OpenMessageBoxes(), 2);
    }
    DrawKeepingErrors([] { throw std::runtime_error("behind the box"); });
    ShowDrawError();
  }
  EXPECT_EQ(OpenMessageBoxes(), 0);
  ShowDrawError();
  EXPECT_TRUE(backend.Messages.empty());
}

}  // namespace
