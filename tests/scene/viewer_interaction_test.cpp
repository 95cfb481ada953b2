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
    TForm1& form = CreateClock();
    bool handled = false;
    form.FormMouseWheel(&form, 0, c.delta, 0, 0, handled);
    EXPECT_NEAR(CameraDistance(form), c.distance, 1e-4) << c.delta;
    EXPECT_FALSE(handled);
    DestroyClock();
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

}  // namespace
