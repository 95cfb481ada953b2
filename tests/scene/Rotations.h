// Rotations written out as matrices, to work out expected orientations apart from the scene's
// own turning code. Angles in degrees, right-hand rule; a matrix's columns are the object's
// local X, Y (Up) and Z (Direction) axes in its parent's frame.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "SceneObject.h"

using TRotation = std::array<std::array<double, 3>, 3>;  // [row][column]

inline double Radians(double degrees) { return degrees * kPi / 180; }

inline TRotation RotX(double degrees) {
  const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}
inline TRotation RotY(double degrees) {
  const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}
inline TRotation RotZ(double degrees) {
  const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}
inline TRotation operator*(const TRotation& a, const TRotation& b) {
  TRotation r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

// A turn about the object's own current Up by `turn`, then a pitch about its own current
// Direction x Up (local -X) by `pitch`: turns about the object's own axes compose on the right.
inline TRotation TurnThenPitch(double turn, double pitch) { return RotY(turn) * RotX(-pitch); }

// Direction and Up of the object equal the matrix's Z and Y columns.
inline void ExpectOrientation(const TGLBaseSceneObject& object, const TRotation& r, double tolerance = 1e-5) {
  EXPECT_NEAR(object.Direction.X, r[0][2], tolerance) << object.Name() << " Direction.X";
  EXPECT_NEAR(object.Direction.Y, r[1][2], tolerance) << object.Name() << " Direction.Y";
  EXPECT_NEAR(object.Direction.Z, r[2][2], tolerance) << object.Name() << " Direction.Z";
  EXPECT_NEAR(object.Up.X, r[0][1], tolerance) << object.Name() << " Up.X";
  EXPECT_NEAR(object.Up.Y, r[1][1], tolerance) << object.Name() << " Up.Y";
  EXPECT_NEAR(object.Up.Z, r[2][1], tolerance) << object.Name() << " Up.Z";
}
