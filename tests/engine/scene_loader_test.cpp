// Loading the stored clock scene, and what the description reader does with faulty text.
#include <gtest/gtest.h>

#include "EmbeddedResources.h"
#include "Scene.h"
#include "SkyDome.h"
#include "SpaceText.h"

namespace {

// What loading says: empty when the description loaded, otherwise its message (which a failed
// load must give).
std::string LoadError(std::string_view text, TSceneComponents& into) {
  // EXPECT rather than ASSERT in this helper, because gtest's ASSERT macros only compile in
  // functions that return void.
  std::string error;
  if (LoadSceneDescription(text, into, &error)) return {};
  EXPECT_NE(error, "") << "a failed load says nothing";
  return error;
}

// gtest builds a new fixture for each test, so every test loads the scene afresh and may turn
// objects without affecting the others.
class StoredScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comparing the message itself puts the loader's text in the test output, and a fatal failure
    // here keeps the test body from running.
    ASSERT_EQ(LoadError(EmbeddedResource("Unit1.scene"), c), "");
  }
  // A missing name is recorded as a failure, but null is still returned.
  TGLBaseSceneObject* Find(const char* name) {
    TGLBaseSceneObject* o = c.Scene.FindSceneObject(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  // Where a point of an object's frame ends up in the clock's frame.
  TVector3d InClock(const char* name, TVector3d p) {
    // The right-hand matrix applies first: object to world, then world to clock. The result
    // therefore doesn't depend on where the clock itself stands in the scene.
    const TMatrix4d toClock = Find("Clock")->AbsoluteMatrix().AffineInverse() * Find(name)->AbsoluteMatrix();
    return toClock.TransformPoint(p);
  }
  TSceneComponents c;
};

TEST_F(StoredScene, TreeHasTheNamedObjectsInDrawingOrder) {
  const char* clockChildren[] = {"Text1", "Bolt2", "Menu", "StartPosss", "StartPosmm", "StartPoshh"};
  TGLBaseSceneObject* clock = Find("Clock");
  // Fatal, because the loop below indexes six children.
  ASSERT_EQ(clock->Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(clock->Child(i)->Name(), clockChildren[i]);
  EXPECT_EQ(c.Scene.Objects.Child(0)->Name(), "SKY");
  EXPECT_EQ(Find("Menu")->Count(), 0);
  EXPECT_EQ(Find("GLLightSource1")->Parent(), Find("Space"));
}

TEST_F(StoredScene, SkyKeepsItsStoredVectorsAndRecordedAngles) {
  auto* sky = dynamic_cast<TGLEarthSkyDome*>(Find("SKY"));
  ASSERT_NE(sky, nullptr);
  // Compared exactly: turning the dome by the recorded 90 and 75 degrees while loading would
  // change these vectors.
  EXPECT_EQ(sky->Direction, (TVector3f{0.10728023f, 0.818813f, -0.56394696f}));
  EXPECT_EQ(sky->Up, (TVector3f{0.09248128f, -0.57297957f, -0.8143351f}));
  EXPECT_FLOAT_EQ(sky->PitchAngle(), 90);
  EXPECT_FLOAT_EQ(sky->TurnAngle(), 75);
  EXPECT_FLOAT_EQ(sky->SunElevation(), 90);
  EXPECT_FLOAT_EQ(sky->Turbidity(), 15);
}

TEST_F(StoredScene, AxleRunsThroughTheFace) {
  // Two points 0.05 either side of Bolt2's origin on its Y axis. Local -Y must come out at +Z, so
  // the axle stands at right angles to the face.
  const TVector3d front = InClock("Bolt2", {0, -0.05, 0});
  const TVector3d back = InClock("Bolt2", {0, 0.05, 0});
  EXPECT_NEAR(front.Z, 0.05, 1e-6);
  EXPECT_NEAR(back.Z, -0.05, 1e-6);
}

TEST_F(StoredScene, HandsPointAtTwelveAndSecondsHandTurnsToNine) {
  struct Hand { const char* box; double tip, tail; };
  // Tip and tail are heights along the clock's Y, so GLCube1 is 1.8 + 0.4 = 2.2 long, with its
  // middle at 0.7.
  const Hand hands[] = {{"GLCube1", 1.8, -0.4}, {"GLCube2", 1.55, -0.05}, {"GLCube3", 1.15, -0.05}};
  for (const Hand& h : hands) {
    auto* box = dynamic_cast<TGLCube*>(Find(h.box));
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(InClock(h.box, {0, box->CubeSize.Y / 2, 0}).Y, h.tip, 1e-5) << h.box;
    EXPECT_NEAR(InClock(h.box, {0, -box->CubeSize.Y / 2, 0}).Y, h.tail, 1e-5) << h.box;
  }
  // Rolling "ss" carries GLCube1 along: a roll of 90 takes +Y to -X, so the tip goes from (0, 1.8)
  // to (-1.8, 0). Local Y 1.1 is half the hand's length of 2.2.
  Find("ss")->SetRollAngle(90);
  const TVector3d tip = InClock("GLCube1", {0, 1.1, 0});
  EXPECT_NEAR(tip.X, -1.8, 1e-5);  // the 9 side, counter-clockwise seen from the camera
  Find("ss")->SetRollAngle(0);
  EXPECT_NEAR(InClock("GLCube1", {0, 1.1, 0}).Y, 1.8, 1e-5);
}

TEST_F(StoredScene, TitleCameraMaterialAndViewer) {
  auto* text = dynamic_cast<TGLSpaceText*>(Find("Text1"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Font.Name, "Arial");
  EXPECT_FLOAT_EQ(text->TextHeight, 0.15f);
  EXPECT_EQ(text->Adjust.Horz, haCenter);
  // Compares addresses: the text must refer to the library loaded beside it.
  EXPECT_EQ(text->Material.MaterialLibrary, &c.MaterialLibrary);
  EXPECT_EQ(text->Material.LibMaterialName, "H_Gold1");

  auto* camera = dynamic_cast<TGLCamera*>(Find("Camera"));
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->TargetObject, Find("Space"));
  EXPECT_FLOAT_EQ(camera->FocalLength(), 150);
  EXPECT_EQ(c.Viewer.Camera, camera);
  EXPECT_FALSE(c.Viewer.Visible);

  ASSERT_GE(c.MaterialLibrary.Count(), 1);
  EXPECT_EQ(c.MaterialLibrary.Material(0)->Name, "H_Gold1");
  EXPECT_EQ(c.MaterialLibrary.Material(0)->Material.Texture.MappingMode, tmmSphere);
  EXPECT_FALSE(c.MaterialLibrary.Material(0)->Material.Texture.ImageData.empty());
}

TEST(SceneDescription, FaultyTextGivesAMessageNamingTheLine) {
  struct Case { const char* text; const char* message; };
  const Case cases[] = {
      {"object GLScene1: TGLScene\n  object A: TGLTeapot\n  end\nend\n", "line 2: unknown kind of scene object 'TGLTeapot'"},
      {"object GLScene1: TGLScene\n  object A: TGLCube\n    CubeSize = 1 x 2\n  end\nend\n", "line 3: expected three numbers"},
      {"object GLScene1: TGLScene\n  object A: TGLCube\n", "has no 'end'"},
      {"end\n", "line 1: 'end' without an object"},
      {"object GLScene1: TGLScene\n  object C: TGLCamera\n    TargetObject = Nowhere\n  end\nend\n", "line 3: no scene object named 'Nowhere'"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so nothing left by one failed load reaches the next.
    TSceneComponents components;
    // A load that wrongly succeeds gives an empty string, in which no message is found, so that
    // fails too.
    EXPECT_NE(LoadError(c.text, components).find(c.message), std::string::npos) << c.text;
  }
}

}  // namespace
