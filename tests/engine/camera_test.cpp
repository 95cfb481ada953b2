// The camera's projection rule, orbit and distance operations.
#include <gtest/gtest.h>

#include "SceneObjects.h"

namespace {

struct CameraRig {
  TGLDummyCube root;
  TGLDummyCube* space = root.AddNewChild<TGLDummyCube>();
  TGLCamera* camera = root.AddNewChild<TGLCamera>();
  CameraRig() {
    camera->Position = {0, 0, 7};
    camera->TargetObject = space;
    camera->DepthOfView = 1000;
  }
};

double HorizontalFieldOfView(const TGLCamera& camera, int w, int h) {
  const TGLCamera::TFrustum f = camera.Frustum(w, h);
  return 2 * RadToDeg(std::atan(f.right / f.zNear));
}

TEST(CameraProjection, FieldOfViewFollowsFocalLengthAndWidth) {
  TGLCamera camera;
  struct Case { float focal; int w, h; double degrees; };
  const Case cases[] = {
      {150, 756, 506, 36.9},           // the stored window
      {95.5f, 764, 506, 55.8},         // focal length = width / 8 keeps about 55.8 degrees
      {240, 1920, 1080, 55.8},
  };
  for (const Case& c : cases) {
    camera.SetFocalLength(c.focal);
    EXPECT_NEAR(HorizontalFieldOfView(camera, c.w, c.h), c.degrees, 0.1) << c.focal;
  }
  camera.DepthOfView = 1000;
  const TGLCamera::TFrustum f = camera.Frustum(1920, 1080);
  EXPECT_NEAR(f.zFar - f.zNear, 1000, 1e-9);
}

TEST(CameraProjection, FocalLengthOfZeroOrLessBecomesOne) {
  TGLCamera camera;
  for (float v : {0.0f, -5.0f}) {
    camera.SetFocalLength(v);
    EXPECT_EQ(camera.FocalLength(), 1.0f);
  }
}

TEST(CameraOrbit, DragLeftOrRightSwingsAboutUpAtTheSameDistance) {
  CameraRig rig;
  rig.camera->OrbitTarget(0, -10);  // a drag from x 100 to 110
  const TVector3d p = rig.camera->AbsolutePosition();
  EXPECT_NEAR(Length(p), 7, 1e-5);
  EXPECT_NEAR(RadToDeg(std::atan2(-p.X, p.Z)), 10, 1e-4);  // towards the 9 o'clock side (-X)
  EXPECT_NEAR(p.Y, 0, 1e-5);
}

TEST(CameraOrbit, PitchStopsShortOfThePoles) {
  CameraRig rig;
  rig.camera->OrbitTarget(1000, 0);  // far down: just short of straight below
  TVector3d p = rig.camera->AbsolutePosition();
  EXPECT_NEAR(std::acos(-p.Y / 7), 0.025, 1e-5);
  rig.camera->OrbitTarget(-1000, 0);  // far up: just short of straight above
  p = rig.camera->AbsolutePosition();
  EXPECT_NEAR(std::acos(p.Y / 7), 0.025, 1e-5);
  EXPECT_NEAR(Length(p), 7, 1e-5);
}

TEST(CameraDistance, WheelFactorsScaleTheOffset) {
  CameraRig rig;
  rig.camera->ScaleTargetDistance(1.1f);
  EXPECT_NEAR(rig.camera->Position.Z, 7.7, 1e-5);
  rig.camera->ScaleTargetDistance(1 / 1.1f);
  EXPECT_NEAR(rig.camera->Position.Z, 7, 1e-5);
}

TEST(CameraOrbit, WithoutATargetNothingMoves) {
  TGLCamera camera;
  camera.Position = {0, 0, 7};
  camera.OrbitTarget(10, 10);
  camera.ScaleTargetDistance(2);
  EXPECT_EQ(camera.Position, (TVector3f{0, 0, 7}));
}

}  // namespace
