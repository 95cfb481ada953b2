/*
 * Derives the camera's view volume from viewport size and focal length, and moves the camera
 * relative to its target. Both moves compute in world space and finish in SetAbsolutePosition,
 * which converts back to the parent's space. Without a target they do nothing.
 */
#include <algorithm>

#include "SceneObjects.h"

double TGLCamera::NearPlane(int maxSide, float focalLength) const {
  // Focal length in millimetres on a screen of 96 dots per inch.
  return double(focalLength) * 2.0 * 96.0 / (25.4 * double(maxSide));
}

TGLCamera::TFrustum TGLCamera::Frustum(int width, int height, float focalLength) const {
  // The longer side spans -0.5 to 0.5: 800x600 gives right 0.5 and top 0.375. At least one side
  // must be positive, as maxSide is a divisor.
  const int maxSide = std::max(width, height);
  TFrustum f{};
  f.zNear = NearPlane(maxSide, focalLength);
  f.zFar = f.zNear + DepthOfView;
  f.right = double(width) / (2.0 * maxSide);
  f.left = -f.right;
  f.top = double(height) / (2.0 * maxSide);
  f.bottom = -f.top;
  return f;
}

void TGLCamera::OrbitTarget(float pitchDelta, float turnDelta) {
  if (!TargetObject) return;
  const TVector3d camera = AbsolutePosition();
  const TVector3d target = TargetObject->AbsolutePosition();
  const TMatrix4d parentMatrix = Parent() ? Parent()->AbsoluteMatrix() : TMatrix4d::Identity();
  const TVector3d up = Normalized(parentMatrix.TransformVector(TVector3d(Up)));

  const TVector3d offset = camera - target;
  const double distance = Length(offset);
  // With the camera on the target there is no direction to normalize.
  if (distance == 0) return;
  const TVector3d n = offset * (1.0 / distance);

  // Looking along the up vector makes this product vanish, so a fixed axis stands in.
  TVector3d right = Cross(up, n);
  right = Length(right) < 0.001 ? TVector3d(1, 0, 0) : Normalized(right);

  // Angle between the up vector and the line from the target to the camera, kept off the poles.
  constexpr double kPoleMargin = 0.025;
  // The inner clamp keeps rounding from pushing the dot product outside acos's domain.
  const double phi = std::clamp(std::acos(std::clamp(Dot(up, n), -1.0, 1.0)) + DegToRad(pitchDelta),
                                kPoleMargin, kPi - kPoleMargin);
  // The direction is rebuilt from up by the full angle, then turned about up; the distance stays
  // unchanged.
  TVector3d newDirection = RotateAround(up, right, phi);
  newDirection = RotateAround(newDirection, up, DegToRad(turnDelta));
  SetAbsolutePosition(target + newDirection * distance);
}

void TGLCamera::ScaleTargetDistance(float factor) {
  if (!TargetObject) return;
  const TVector3d camera = AbsolutePosition();
  const TVector3d target = TargetObject->AbsolutePosition();
  SetAbsolutePosition(target + (camera - target) * double(factor));
}

void TGLCamera::SetAbsolutePosition(const TVector3d& worldPosition) {
  const TVector3d local =
      Parent() ? Parent()->AbsoluteMatrix().AffineInverse().TransformPoint(worldPosition) : worldPosition;
  Position = local.ToSingle();
}
