// The angle rule, transforms, hierarchy and progress order of scene objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneObjects.h"

namespace {

void ExpectNear(const TVector3f& v, double x, double y, double z, double tolerance = 1e-5) {
  EXPECT_NEAR(v.X, x, tolerance);
  EXPECT_NEAR(v.Y, y, tolerance);
  EXPECT_NEAR(v.Z, z, tolerance);
}

TEST(AngleRule, EachAngleTurnsAboutItsOwnAxisByTheRightHandRule) {
  struct Case {
    const char* name;
    void (TGLBaseSceneObject::*set)(float);
    TVector3f direction, up;  // expected after +90
  };
  const Case cases[] = {
      // Turn about Up swings Direction from +Z towards +X.
      {"turn", &TGLBaseSceneObject::SetTurnAngle, {1, 0, 0}, {0, 1, 0}},
      // Pitch about Direction x Up lifts Direction from +Z towards +Y.
      {"pitch", &TGLBaseSceneObject::SetPitchAngle, {0, 1, 0}, {0, 0, -1}},
      // Roll about Direction turns Up counter-clockwise as seen from the front.
      {"roll", &TGLBaseSceneObject::SetRollAngle, {0, 0, 1}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGLDummyCube o;
    (o.*c.set)(90);
    ExpectNear(o.Direction, c.direction.X, c.direction.Y, c.direction.Z);
    ExpectNear(o.Up, c.up.X, c.up.Y, c.up.Z);
  }
}

TEST(AngleRule, SettingTheRecordedValueDoesNothingAndValuesAreNormalised) {
  TGLDummyCube o;
  o.SetRollAngle(270);
  EXPECT_FLOAT_EQ(o.RollAngle(), -90);
  ExpectNear(o.Up, 1, 0, 0);  // turned by 270 = -90
  const TVector3f up = o.Up;
  o.SetRollAngle(-90);  // equals the recorded value: nothing happens
  EXPECT_EQ(o.Up, up);
}

// A change across the wrap turns the object to where the new angle says, to single precision:
// from 359.9 (recorded as -0.1) to 0.1 it turns by 0.2 degrees; from 179.9 to -179.9 by -359.8,
// which is the same turn.
TEST(AngleRule, AChangeAcrossTheWrapEndsWhereTheNewAngleSays) {
  struct Case {
    float from, to;
  };
  const Case cases[] = {{359.9f, 0.1f}, {0.1f, 359.9f}, {179.9f, -179.9f}, {-179.9f, 179.9f}, {540.25f, -539.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    TGLDummyCube o;
    o.SetRollAngle(c.from);
    o.SetRollAngle(c.to);
    const double radians = c.to * kPi / 180;
    ExpectNear(o.Up, -std::sin(radians), std::cos(radians), 0, 1e-7);
    ExpectNear(o.Direction, 0, 0, 1, 1e-7);
  }
}

// Stored vectors are used as they stand, but a turn leaves them normalised.
TEST(AngleRule, ATurnNormalisesTheStoredVectors) {
  TGLDummyCube o;
  o.Direction = {0, 0, 2};
  o.Up = {0, 3, 0};
  o.SetTurnAngle(90);
  ExpectNear(o.Direction, 1, 0, 0);
  ExpectNear(o.Up, 0, 1, 0);
}

TEST(AngleRule, TurnsDependOnTheirOrder) {
  TGLDummyCube a, b;
  a.SetTurnAngle(90);
  a.SetPitchAngle(45);
  b.SetPitchAngle(45);
  b.SetTurnAngle(90);
  EXPECT_GT(std::abs(a.Direction.X - b.Direction.X) + std::abs(a.Direction.Y - b.Direction.Y), 0.1);
}

TEST(AngleRule, LoadingRecordsWithoutTurning) {
  TGLDummyCube sky;
  sky.Direction = {0.10728023f, 0.818813f, -0.56394696f};
  sky.RecordPitchAngle(90);
  sky.RecordTurnAngle(75);
  sky.Up = {0.09248128f, -0.57297957f, -0.8143351f};
  const TVector3f direction = sky.Direction, up = sky.Up;

  sky.SetTurnAngle(75);  // the recorded value: nothing turns
  EXPECT_EQ(sky.Direction, direction);
  EXPECT_EQ(sky.Up, up);

  sky.SetTurnAngle(80);  // 5 degrees about Up: Up stays, Direction moves by 5 degrees
  ExpectNear(sky.Up, up.X, up.Y, up.Z);
  const double cosine = TVector3d(sky.Direction).X * direction.X + TVector3d(sky.Direction).Y * direction.Y +
                        TVector3d(sky.Direction).Z * direction.Z;
  EXPECT_NEAR(RadToDeg(std::acos(cosine)), 5.0, 1e-3);
}

TEST(Transform, ChildFollowsARotatedScaledParent) {
  TGLDummyCube parent;
  parent.Position = {1, 2, 3};
  parent.Scale = {2, 2, 2};
  parent.SetRollAngle(90);  // local +Y now points along world -X
  auto* child = parent.AddNewChild<TGLDummyCube>();
  child->Position = {0, 1, 0};
  const TVector3d p = child->AbsolutePosition();
  EXPECT_NEAR(p.X, 1 - 2, 1e-6);
  EXPECT_NEAR(p.Y, 2, 1e-6);
  EXPECT_NEAR(p.Z, 3, 1e-6);
  const TVector3d back = parent.AbsoluteMatrix().AffineInverse().TransformPoint(p);
  EXPECT_NEAR(back.Y, 1, 1e-6);
}

TEST(Progress, ChildrenLastFirstThenTheObject) {
  TGLDummyCube root;
  std::vector<std::string> order;
  auto record = [&order](TGLBaseSceneObject* sender, double, double) { order.push_back(sender->Name()); };
  root.SetName("root");
  root.OnProgress = record;
  for (const char* name : {"a", "b"}) {
    auto* child = root.AddNewChild<TGLDummyCube>();
    child->SetName(name);
    child->OnProgress = record;
    auto* grandChild = child->AddNewChild<TGLDummyCube>();
    grandChild->SetName(std::string(name) + "1");
    grandChild->OnProgress = record;
  }
  root.DoProgress(0.1, 1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"b1", "b", "a1", "a", "root"}));
}

}  // namespace
