/*
 * Computes the matrix that undoes an affine transform; it reads just the top three rows and leaves
 * the result's bottom row as 0, 0, 0, 1.
 */
#include "VectorGeometry.h"

TMatrix4d TMatrix4d::AffineInverse() const {
  // Inverse of the upper 3x3 by cofactors, then the translation.
  const double a = At(0, 0), b = At(0, 1), c = At(0, 2);
  const double d = At(1, 0), e = At(1, 1), f = At(1, 2);
  const double g = At(2, 0), h = At(2, 1), i = At(2, 2);
  const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  TMatrix4d r;
  // An axis scale of 0 ends up here, and the caller gets the identity.
  if (det == 0) return r;
  const double k = 1.0 / det;
  r.At(0, 0) = (e * i - f * h) * k;
  r.At(0, 1) = (c * h - b * i) * k;
  r.At(0, 2) = (b * f - c * e) * k;
  r.At(1, 0) = (f * g - d * i) * k;
  r.At(1, 1) = (a * i - c * g) * k;
  r.At(1, 2) = (c * d - a * f) * k;
  r.At(2, 0) = (d * h - e * g) * k;
  r.At(2, 1) = (b * g - a * h) * k;
  r.At(2, 2) = (a * e - b * d) * k;
  const TVector3d t(At(0, 3), At(1, 3), At(2, 3));
  // Scale 2 with translation 6 inverts to scale 0.5 with translation -3.
  const TVector3d rt = r.TransformVector(t);
  r.At(0, 3) = -rt.X;
  r.At(1, 3) = -rt.Y;
  r.At(2, 3) = -rt.Z;
  return r;
}
