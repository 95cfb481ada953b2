// Rules that every backend follows and the toolkit keeps once: which forms cover their monitor,
// which controls lie under windowed ones, the form a control is on, and the errors of drawing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Backend.h"
#include "DrawErrors.h"
#include "Forms.h"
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
