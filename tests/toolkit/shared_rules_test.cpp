// Rules that every backend follows and the toolkit keeps once: which forms cover their monitor,
// which controls lie under windowed ones, the form a control is on, which control the pointer is
// over and the pointer's shape there, the errors of drawing, and what a form's window does with
// its size, its first show, a key and a foreign parent.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Backend.h"
#include "DrawErrors.h"
#include "FormPeer.h"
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

// ---- The form's window -------------------------------------------------------------------

// A widget that counts the times its text was selected.
class TFakeControlPeer : public TControlPeer {
 public:
  void SelectAll() override { ++Selections; }
  int Selections = 0;
};

// A form's window without a window system: its inside measures what the test says, and it
// records what the shared rules ask of it.
class TFakeFormPeer : public TFormPeerBase {
 public:
  using TFormPeerBase::TFormPeerBase;
  using TFormPeerBase::ForeignParentResized;
  using TFormPeerBase::KeyPressed;
  using TFormPeerBase::Shown;
  using TFormPeerBase::SizeInForeignParent;
  using TFormPeerBase::WindowMoved;

  void Show() override {}
  void Hide() override {}
  HWND Handle() override { return 0; }

  int InsideWidth = 100, InsideHeight = 80;
  std::vector<TControl*> Focused;  // each widget given the focus, in turn
  int WindowFocused = 0;
  std::vector<std::pair<int, int>> Resizes;  // inside sizes asked for in the foreign parent
  int Placements = 0;
  bool RelayoutWhilePlacing = false;

 protected:
  bool InsideSize(int& width, int& height) const override {
    width = InsideWidth;
    height = InsideHeight;
    return true;
  }
  void PlaceWidgets() override {
    ++Placements;
    // As a widget moved by the placing reports it; a few deep at most, so that a missing guard
    // fails the test rather than overflowing the stack.
    if (RelayoutWhilePlacing && Placements < 5) Relayout();
  }
  bool FocusWidget(TControl& control) override {
    if (!control.Peer()) return false;
    Focused.push_back(&control);
    return true;
  }
  void FocusWindow() override { ++WindowFocused; }
  void ResizeInForeignParent(int width, int height) override { Resizes.push_back({width, height}); }
};

TEST(FormWindow, OnResizeHearsEachNewSizeOnceAndAlwaysAtTheFirstShow) {
  struct Step {
    const char* what;
    enum { Moved, FirstShow, LaterShow } kind;
    int left, top, width, height;
    bool shown;
    int resizes;  // OnResize calls so far
  };
  const Step steps[] = {
      {"hidden form sized", Step::Moved, 10, 20, 300, 200, false, 0},
      {"first show", Step::FirstShow, 0, 0, 0, 0, true, 1},
      {"same size again", Step::Moved, 10, 20, 300, 200, true, 1},
      {"moved, same size", Step::Moved, 50, 60, 300, 200, true, 1},
      {"wider", Step::Moved, 50, 60, 400, 200, true, 2},
      {"shown again, same size", Step::LaterShow, 0, 0, 0, 0, true, 2},
      {"taller", Step::Moved, 50, 60, 400, 250, true, 3},
      {"shown after hiding, same size", Step::FirstShow, 0, 0, 0, 0, true, 4},
      {"hidden form resized", Step::Moved, 50, 60, 500, 250, false, 4},
      {"shown again, new size", Step::LaterShow, 0, 0, 0, 0, true, 5},
  };
  TForm form(nullptr);
  int resizes = 0;
  form.OnResize = [&](TObject*) { ++resizes; };
  TFakeFormPeer peer(form);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.kind == Step::Moved) {
      // A frame of 8 pixels around, 30 at the top.
      TFormPeerBase::TWindowBounds bounds;
      bounds.Left = step.left;
      bounds.Top = step.top;
      bounds.Width = step.width;
      bounds.Height = step.height;
      bounds.ClientWidth = step.width - 16;
      bounds.ClientHeight = step.height - 38;
      peer.WindowMoved(bounds, false, step.shown);
      EXPECT_EQ(form.Left, step.left);
      EXPECT_EQ(form.Top, step.top);
      EXPECT_EQ(form.Width, step.width);
      EXPECT_EQ(form.Height, step.height);
      EXPECT_EQ(form.ClientWidth, step.width - 16);
      EXPECT_EQ(form.ClientHeight, step.height - 38);
    } else {
      peer.Shown(step.kind == Step::FirstShow);
    }
    EXPECT_EQ(resizes, step.resizes);
  }
}

TEST(FormWindow, AFormInsideAForeignWindowSitsAtItsCorner) {
  struct Case {
    bool inForeignWindow;
    int left, top;
  };
  const Case cases[] = {{false, 40, 30}, {true, 0, 0}};
  for (const Case& c : cases) {
    TForm form(nullptr);
    TFakeFormPeer peer(form);
    TFormPeerBase::TWindowBounds bounds;
    bounds.Left = 40;
    bounds.Top = 30;
    bounds.Width = bounds.ClientWidth = 320;
    bounds.Height = bounds.ClientHeight = 240;
    peer.WindowMoved(bounds, c.inForeignWindow, true);
    EXPECT_EQ(form.Left, c.left) << c.inForeignWindow;
    EXPECT_EQ(form.Top, c.top) << c.inForeignWindow;
    EXPECT_EQ(form.Width, 320);
  }
}

TEST(FormWindow, OnlyAClientAlignedFormFollowsItsForeignParentsSize) {
  struct Case {
    const char* what;
    TAlign align;
    int parentWidth, parentHeight;
    std::vector<std::pair<int, int>> resizes;  // the window inside is 100 x 80
    int placedWidth, placedHeight;             // the size it is put in with
  };
  const Case cases[] = {
      {"client-aligned, parent larger", alClient, 640, 480, {{640, 480}}, 640, 480},
      {"client-aligned, parent as large", alClient, 100, 80, {}, 100, 80},
      {"client-aligned, one side changed", alClient, 100, 90, {{100, 90}}, 100, 90},
      {"client-aligned, parent of nothing", alClient, 0, -5, {{1, 1}}, 1, 1},
      {"not aligned", alNone, 640, 480, {}, 250, 150},
      {"top-aligned", alTop, 640, 480, {}, 250, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TForm form(nullptr);
    form.Align = c.align;
    form.BorderStyle = bsNone;
    form.SetBounds(0, 0, 250, 150);
    TFakeFormPeer peer(form);
    peer.ForeignParentResized(c.parentWidth, c.parentHeight);
    EXPECT_EQ(peer.Resizes, c.resizes);
    int width = 0, height = 0;
    peer.SizeInForeignParent(c.parentWidth, c.parentHeight, width, height);
    EXPECT_EQ(width, c.placedWidth);
    EXPECT_EQ(height, c.placedHeight);
  }
}

// A form with a label, then the controls of the case in the focus order.
class FormWindowFocus : public ::testing::Test {
 protected:
  TEdit* AddEdit(int tabOrder) { return Add(new TEdit(&form, &form), tabOrder); }
  TButton* AddButton(int tabOrder) { return Add(new TButton(&form, &form), tabOrder); }
  int Selections(TControl* control) { return static_cast<TFakeControlPeer*>(control->Peer())->Selections; }

  template <class T>
  T* Add(T* control, int tabOrder) {
    control->TabOrder = tabOrder;
    control->SetPeer(new TFakeControlPeer);  // deleted with the control
    return control;
  }

  TForm form{nullptr};
  TLabel* label = new TLabel(&form, &form);
  TFakeFormPeer peer{form};
};

TEST_F(FormWindowFocus, TheFirstShowFocusesTheFirstFocusableControlAndSelectsAnEditsText) {
  AddButton(1);
  TEdit* edit = AddEdit(0);
  peer.Shown(true);
  ASSERT_EQ(peer.Focused, std::vector<TControl*>{edit});
  EXPECT_EQ(Selections(edit), 1);
  EXPECT_EQ(peer.WindowFocused, 0);
  peer.Shown(false);  // later shows leave the focus where it is
  EXPECT_EQ(peer.Focused.size(), 1u);
}

TEST_F(FormWindowFocus, AButtonFirstTakesTheFocusAloneAndAFormWithoutControlsFocusesItsWindow) {
  TButton* button = AddButton(0);
  AddEdit(1);
  peer.Shown(true);
  EXPECT_EQ(peer.Focused, std::vector<TControl*>{button});
  EXPECT_EQ(peer.WindowFocused, 0);

  TForm empty(nullptr);
  TFakeFormPeer emptyPeer(empty);
  emptyPeer.Shown(true);
  EXPECT_TRUE(emptyPeer.Focused.empty());
  EXPECT_EQ(emptyPeer.WindowFocused, 1);
}

TEST_F(FormWindowFocus, AKeyOutcomesFocusIsGivenAndItsTextSelected) {
  TEdit* first = AddEdit(0);
  TButton* button = AddButton(1);
  TEdit* last = AddEdit(2);
  // A push button focused on another form: Enter would press it, were it this form's.
  TForm other(nullptr);
  auto* foreign = new TButton(&other, &other);
  foreign->TabOrder = 0;
  int foreignClicks = 0;
  foreign->OnClick = [&](TObject*) { ++foreignClicks; };
  struct Case {
    const char* what;
    TControl* focused;
    int key;
    TShiftState shift;
    TControl* focusedAfter;  // nullptr: the focus stays
    bool used;
  };
  const Case cases[] = {
      {"Tab from an edit to a button", first, vkTab, 0, button, true},
      {"Tab from a button to an edit", button, vkTab, 0, last, true},
      {"Shift+Tab wraps round", first, vkTab, ssShift, last, true},
      {"another form's control counts as none", foreign, vkReturn, 0, nullptr, false},
      {"a letter in an edit", first, 'A', 0, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    peer.Focused.clear();
    const int selectedBefore = c.focusedAfter && c.focusedAfter != button ? Selections(c.focusedAfter) : 0;
    const char character = c.key == vkTab ? '\t' : c.key == vkReturn ? '\r' : char(c.key);
    TKeyStroke stroke{c.key, character, c.shift, true};
    EXPECT_EQ(peer.KeyPressed(c.focused, stroke), c.used);
    if (!c.focusedAfter) {
      EXPECT_TRUE(peer.Focused.empty());
      continue;
    }
    EXPECT_EQ(peer.Focused, std::vector<TControl*>{c.focusedAfter});
    if (c.focusedAfter != button) {
      EXPECT_EQ(Selections(c.focusedAfter), selectedBefore + 1);
    }
  }
  EXPECT_EQ(foreignClicks, 0);
}

TEST(FormWindow, MovingLaysTheControlsOutInTheInsideOnceEvenWhenPlacingReportsAMove) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form, &form);
  panel->Align = alClient;
  TFakeFormPeer peer(form);
  peer.InsideWidth = 420;
  peer.InsideHeight = 310;
  peer.RelayoutWhilePlacing = true;
  TFormPeerBase::TWindowBounds bounds;
  bounds.Width = bounds.ClientWidth = 420;
  bounds.Height = bounds.ClientHeight = 310;
  peer.WindowMoved(bounds, false, false);
  EXPECT_EQ(peer.Placements, 1);
  EXPECT_EQ(panel->Width, 420);
  EXPECT_EQ(panel->Height, 310);
  peer.Relayout();  // and a later one is followed
  EXPECT_EQ(peer.Placements, 2);
}

}  // namespace
