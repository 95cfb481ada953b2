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
}

// The near plane lies at focal length x 2 x 96 / (25.4 x the larger side) and spans half the
// width and height over the larger side; the far plane lies DepthOfView beyond it.
TEST(CameraProjection, FrustumFromTheLargerSide) {
  TGLCamera camera;
  camera.DepthOfView = 1000;
  struct Case { float focal; int w, h; double zNear, right, top; };
  const Case cases[] = {
      {240, 1920, 1080, 240 * 192 / (25.4 * 1920), 0.5, 0.28125},
      {150, 506, 756, 150 * 192 / (25.4 * 756), 506 / 1512.0, 0.5},  // taller than wide
      {100, 400, 400, 100 * 192 / (25.4 * 400), 0.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    camera.SetFocalLength(c.focal);
    const TGLCamera::TFrustum f = camera.Frustum(c.w, c.h);
    EXPECT_NEAR(f.zNear, c.zNear, 1e-9);
    EXPECT_NEAR(f.zFar, c.zNear + 1000, 1e-9);
    EXPECT_NEAR(f.right, c.right, 1e-12);
    EXPECT_NEAR(f.left, -c.right, 1e-12);
    EXPECT_NEAR(f.top, c.top, 1e-12);
    EXPECT_NEAR(f.bottom, -c.top, 1e-12);
  }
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

// Straight above the target the up vector gives no sideways axis; the pitch then turns about
// +X, so the camera comes down toward the front (+Z).
TEST(CameraOrbit, StraightAboveTheTargetPitchesAboutX) {
  CameraRig rig;
  rig.camera->Position = {0, 7, 0};
  rig.camera->OrbitTarget(10, 0);
  const TVector3d p = rig.camera->AbsolutePosition();
  const double ten = 10 * kPi / 180;
  EXPECT_NEAR(p.X, 0, 1e-5);
  EXPECT_NEAR(p.Y, 7 * std::cos(ten), 1e-5);
  EXPECT_NEAR(p.Z, 7 * std::sin(ten), 1e-5);
}

// A camera under a moved and turned parent, aiming at a target away from the origin: the moves
// are worked out about the target in the world and set back in the parent's frame. The parent
// sits at (10, 0, 0) turned by 90 degrees, so its local +Z is the world's +X and its local +X
// the world's -Z; the camera at local (0, 0, 7) is at world (17, 0, 0), 7 from the target.
TEST(CameraOrbit, UnderATurnedParentMovesAboutTheTargetInTheWorld) {
  TGLDummyCube root;
  auto* target = root.AddNewChild<TGLDummyCube>();
  target->Position = {10, 0, 0};
  auto* parent = root.AddNewChild<TGLDummyCube>();
  parent->Position = {10, 0, 0};
  parent->SetTurnAngle(90);
  auto* camera = parent->AddNewChild<TGLCamera>();
  camera->Position = {0, 0, 7};
  camera->TargetObject = target;
  auto expectAt = [camera](TVector3d world, TVector3f local) {
    const TVector3d p = camera->AbsolutePosition();
    EXPECT_NEAR(p.X, world.X, 1e-5);
    EXPECT_NEAR(p.Y, world.Y, 1e-5);
    EXPECT_NEAR(p.Z, world.Z, 1e-5);
    EXPECT_NEAR(camera->Position.X, local.X, 1e-5);
    EXPECT_NEAR(camera->Position.Y, local.Y, 1e-5);
    EXPECT_NEAR(camera->Position.Z, local.Z, 1e-5);
  };
  expectAt({17, 0, 0}, {0, 0, 7});

  camera->ScaleTargetDistance(2);  // twice as far from the target
  expectAt({24, 0, 0}, {0, 0, 14});

  camera->OrbitTarget(0, 90);  // a quarter turn about the up axis, from +X round to -Z, still 14 away
  expectAt({10, 0, -14}, {14, 0, 0});
}

TEST(CameraOrbit, WithoutATargetNothingMoves) {
  TGLCamera camera;
  camera.Position = {0, 0, 7};
  camera.OrbitTarget(10, 10);
  camera.ScaleTargetDistance(2);
  EXPECT_EQ(camera.Position, (TVector3f{0, 0, 7}));
}

}  // namespace
