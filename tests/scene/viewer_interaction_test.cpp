// Dragging orbits the camera, the wheel moves it along its line to the clock, and the focal
// length follows the window's width.
#include <cmath>

#include "ClockFixture.h"

namespace {

using ViewerInteraction = ClockFixture;

double CameraDistance(const TForm1& form) { return Length(form.Camera->AbsolutePosition()); }

void ExpectCameraAt(const TForm1& form, const TVector3d& expected) {
  const TVector3d p = form.Camera->AbsolutePosition();
  EXPECT_NEAR(p.X, expected.X, 1e-4);
  EXPECT_NEAR(p.Y, expected.Y, 1e-4);
  EXPECT_NEAR(p.Z, expected.Z, 1e-4);
}

// Ten pixels of left-button drag swing the camera by ten degrees about the clock, which seems to
// turn with the pointer: right toward the 9 o'clock side, left toward 3 o'clock, up lowers the
// camera toward 6 o'clock, down raises it.
const double kSide = 7 * std::sin(10 * kPi / 180), kFront = 7 * std::cos(10 * kPi / 180);

TEST_F(ViewerInteraction, LeftDragOrbitsOneDegreePerPixel) {
  struct Case {
    const char* name;
    int dx, dy;
    TVector3d camera;
  };
  const Case cases[] = {{"right", 10, 0, {-kSide, 0, kFront}},
                        {"left", -10, 0, {kSide, 0, kFront}},
                        {"up", 0, -10, {0, -kSide, kFront}},
                        {"down", 0, 10, {0, kSide, kFront}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartProgram();
    TForm1& form = CreateClock();
    form.GLSceneViewer1MouseDown(&form, mbLeft, ssLeft, 100, 100);
    form.GLSceneViewer1MouseMove(&form, ssLeft, 100 + c.dx, 100 + c.dy);
    ExpectCameraAt(form, c.camera);
  }
}

// Without the left button the pointer is only tracked: the next drag starts from there.
TEST_F(ViewerInteraction, MovesWithoutTheLeftButtonOnlyTrack) {
  TForm1& form = CreateClock();
  form.GLSceneViewer1MouseDown(&form, mbLeft, ssLeft, 100, 100);
  form.GLSceneViewer1MouseMove(&form, 0, 300, 100);
  form.GLSceneViewer1MouseMove(&form, ssRight | ssShift, 300, 250);
  ExpectCameraAt(form, {0, 0, 7});
  form.GLSceneViewer1MouseMove(&form, ssLeft, 290, 250);
  ExpectCameraAt(form, {kSide, 0, kFront});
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
