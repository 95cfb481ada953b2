// Dragging orbits the camera, the wheel moves it along its line to the clock, and the focal
// length follows the window's width.
#include <cmath>

#include "ClockFixture.h"

namespace {

using ViewerInteraction = ClockFixture;

double CameraDistance(const TForm1& form) { return Length(form.Camera->AbsolutePosition()); }

TEST_F(ViewerInteraction, LeftDragOrbitsOneDegreePerPixelOtherMovesOnlyTrack) {
  TForm1& form = CreateClock();
  form.GLSceneViewer1MouseDown(&form, mbLeft, ssLeft, 100, 100);
  form.GLSceneViewer1MouseMove(&form, ssLeft, 110, 100);
  TVector3d p = form.Camera->AbsolutePosition();
  EXPECT_NEAR(RadToDeg(std::atan2(-p.X, p.Z)), 10, 1e-3);  // towards the 9 o'clock side
  EXPECT_NEAR(CameraDistance(form), 7, 1e-4);

  // Without the left button the pointer is only tracked: the next drag starts from here.
  form.GLSceneViewer1MouseMove(&form, 0, 300, 100);
  form.GLSceneViewer1MouseMove(&form, ssLeft, 290, 100);
  p = form.Camera->AbsolutePosition();
  EXPECT_NEAR(RadToDeg(std::atan2(-p.X, p.Z)), 0, 1e-3);
}

// Any button going down marks where the next drag starts.
TEST_F(ViewerInteraction, MouseDownRecordsThePositionForEveryButton) {
  struct Case {
    const char* name;
    TMouseButton button;
    TShiftState shift;
  };
  const Case cases[] = {{"left", mbLeft, ssLeft},
                        {"right", mbRight, ssRight},
                        {"middle", mbMiddle, ssMiddle},
                        {"right with Shift and Ctrl", mbRight, ssRight | ssShift | ssCtrl}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartProgram();
    TForm1& form = CreateClock();
    form.GLSceneViewer1MouseDown(&form, c.button, c.shift, 300, 200);
    form.GLSceneViewer1MouseMove(&form, ssLeft, 315, 200);  // 15 pixels to the right
    const TVector3d p = form.Camera->AbsolutePosition();
    EXPECT_NEAR(RadToDeg(std::atan2(-p.X, p.Z)), 15, 1e-3);
    EXPECT_NEAR(p.Y, 0, 1e-4);
  }
}

TEST_F(ViewerInteraction, FirstMoveWithTheButtonHeldCountsFromTheOrigin) {
  TForm1& form = CreateClock();
  form.GLSceneViewer1MouseMove(&form, ssLeft, 20, 0);  // no mouse-down before it
  const TVector3d p = form.Camera->AbsolutePosition();
  EXPECT_NEAR(RadToDeg(std::atan2(-p.X, p.Z)), 20, 1e-3);
}

TEST_F(ViewerInteraction, WheelScalesTheDistanceByNotches) {
  struct Case { int delta; double distance; };
  const Case cases[] = {{120, 7.7}, {-120, 7 / 1.1}, {240, 7 * 1.21}, {60, 7 * std::sqrt(1.1)}, {0, 7}};
  for (const Case& c : cases) {
    RestartProgram();
    TForm1& form = CreateClock();
    bool handled = false;
    form.FormMouseWheel(&form, 0, c.delta, 0, 0, handled);
    EXPECT_NEAR(CameraDistance(form), c.distance, 1e-4) << c.delta;
    EXPECT_FALSE(handled);
  }
}

TEST_F(ViewerInteraction, ResizeSetsTheFocalLengthFromTheOuterWidth) {
  TForm1& form = CreateClock();
  for (auto [width, focal] : {std::pair{764, 95.5f}, {1920, 240.0f}, {1024, 128.0f}, {0, 1.0f}}) {
    form.Width = width;
    form.FormResize(&form);
    EXPECT_FLOAT_EQ(form.Camera->FocalLength(), focal) << width;
  }
}

// The clock's own saver hooks keys only: whatever the mouse does over the view or the window,
// and wherever the pointer goes, the clock runs on until a key is typed.
TEST_F(ViewerInteraction, TheMouseNeverEndsTheClockAKeyDoes) {
  TForm1& form = CreateClock();
  EXPECT_EQ(form.ScreenSaver1->Options, (TScreenSaverOptions{ssoAutoAdjustFormProperties, ssoAutoHookKeyboardEvents}));
  const TMouseButton buttons[] = {mbLeft, mbRight, mbMiddle};
  const TShiftState held[] = {ssLeft, ssRight, ssMiddle};
  for (int i = 1; i <= 10; ++i) {
    form.GLSceneViewer1MouseDown(&form, buttons[i % 3], held[i % 3], 10 * i, 5 * i);
    form.GLSceneViewer1MouseMove(&form, i % 2 ? TShiftState(ssLeft) : 0, 10 * i + 3, 5 * i + 7);
    if (form.OnMouseMoveForm) form.OnMouseMoveForm(&form, 0, 20 * i, 10 * i);
    bool handled = false;
    form.FormMouseWheel(&form, 0, i % 2 ? 120 : -120, 0, 0, handled);
    system.cursor = {40 * i, 30 * i};
    for (TTimer* timer : backend.StartedTimers)
      if (timer->Enabled() && timer->OnTimer) timer->OnTimer(timer);
  }
  EXPECT_FALSE(application->Terminated());
  EXPECT_EQ(system.cursorCount, -1);  // still hidden

  ASSERT_TRUE(form.OnKeyPress);
  char key = 'k';
  form.OnKeyPress(&form, key);
  EXPECT_TRUE(application->Terminated());
  EXPECT_EQ(system.cursorCount, 0);
}

}  // namespace
