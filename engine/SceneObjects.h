// The plain kinds of scene object: group, box, cylinder, light and camera.
#pragma once

#include "SceneObject.h"

// Carries its children's transforms; draws nothing at run time.
class TGLDummyCube : public TGLBaseSceneObject {
 public:
  using TGLBaseSceneObject::TGLBaseSceneObject;
  const char* ClassName() const override { return "TGLDummyCube"; }
  float CubeSize = 1;  // design-time wire cube only
};

// A closed box centred on its origin, normals outwards.
class TGLCube : public TGLSceneObject {
 public:
  using TGLSceneObject::TGLSceneObject;
  ~TGLCube() override;
  const char* ClassName() const override { return "TGLCube"; }
  TVector3f CubeSize{1, 1, 1};  // width (X), height (Y), depth (Z)
  void BuildAndRender(TRenderContext& rc) override;

 private:
  unsigned displayList_ = 0;
  TVector3f builtSize_{};
};

// A cylinder on its local Y axis, centred on its origin, closed by a disk at each end.
class TGLCylinder : public TGLSceneObject {
 public:
  using TGLSceneObject::TGLSceneObject;
  ~TGLCylinder() override;
  const char* ClassName() const override { return "TGLCylinder"; }
  float BottomRadius = 0.5f, TopRadius = 0.5f, Height = 1;
  int Slices = 16, Stacks = 4;
  void BuildAndRender(TRenderContext& rc) override;

 private:
  unsigned displayList_ = 0;
};

struct TColorVector {
  float R = 0, G = 0, B = 0, A = 1;
  friend bool operator==(const TColorVector&, const TColorVector&) = default;
};

// A point or spot light; positioned by its transform.
class TGLLightSource : public TGLBaseSceneObject {
 public:
  using TGLBaseSceneObject::TGLBaseSceneObject;
  const char* ClassName() const override { return "TGLLightSource"; }
  TColorVector Ambient{0, 0, 0, 1}, Diffuse{1, 1, 1, 1}, Specular{1, 1, 1, 1};
  float ConstAttenuation = 1, LinearAttenuation = 0, QuadraticAttenuation = 0;
  float SpotCutOff = 180;
  TVector3f SpotDirection{0, 0, -1};
  bool Shining = true;
};

// A perspective camera that always looks at its target object.
class TGLCamera : public TGLBaseSceneObject {
 public:
  using TGLBaseSceneObject::TGLBaseSceneObject;
  const char* ClassName() const override { return "TGLCamera"; }

  TGLBaseSceneObject* TargetObject = nullptr;
  float DepthOfView = 100;

  float FocalLength() const { return focalLength_; }
  // A focal length of 0 or less becomes 1.
  void SetFocalLength(float value) { focalLength_ = value <= 0 ? 1.0f : value; }

  // Near-plane distance for a view whose larger side is maxSide pixels, at 96 dots per inch.
  double NearPlane(int maxSide) const { return NearPlane(maxSide, focalLength_); }
  double NearPlane(int maxSide, float focalLength) const;
  // Frustum half-extents at the near plane for a width x height view, taken with the camera's
  // focal length or another one.
  struct TFrustum {
    double left, right, bottom, top, zNear, zFar;
  };
  TFrustum Frustum(int width, int height) const { return Frustum(width, height, focalLength_); }
  TFrustum Frustum(int width, int height, float focalLength) const;

  // Moves the camera around its target: pitch and turn changes in degrees.
  void OrbitTarget(float pitchDelta, float turnDelta);
  // Moves the camera along its line to the target: new offset = factor x old offset.
  void ScaleTargetDistance(float factor);

 private:
  void SetAbsolutePosition(const TVector3d& worldPosition);
  float focalLength_ = 50;
};
