// Small vector and matrix helpers for the scene graph.
// Vectors are single precision, as the scene stores them; rotations are worked out in double
// precision and stored back as single.
#pragma once

#include <array>
#include <cmath>

struct TVector3f {
  float X = 0, Y = 0, Z = 0;

  friend bool operator==(const TVector3f&, const TVector3f&) = default;
  TVector3f operator+(const TVector3f& o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
  TVector3f operator-(const TVector3f& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
  TVector3f operator*(float s) const { return {X * s, Y * s, Z * s}; }
};

// Double-precision 3-vector for intermediate work.
struct TVector3d {
  double X = 0, Y = 0, Z = 0;

  TVector3d() = default;
  TVector3d(double x, double y, double z) : X(x), Y(y), Z(z) {}
  explicit TVector3d(const TVector3f& v) : X(v.X), Y(v.Y), Z(v.Z) {}
  TVector3f ToSingle() const { return {float(X), float(Y), float(Z)}; }

  TVector3d operator+(const TVector3d& o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
  TVector3d operator-(const TVector3d& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
  TVector3d operator*(double s) const { return {X * s, Y * s, Z * s}; }
  TVector3d operator-() const { return {-X, -Y, -Z}; }
};

inline double Dot(const TVector3d& a, const TVector3d& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
inline TVector3d Cross(const TVector3d& a, const TVector3d& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
inline double Length(const TVector3d& v) { return std::sqrt(Dot(v, v)); }
// A zero vector stays zero rather than turning into NaNs.
inline TVector3d Normalized(const TVector3d& v) {
  const double len = Length(v);
  return len > 0 ? v * (1.0 / len) : v;
}

// Turns v by angleRad about the unit axis, right-hand rule (Rodrigues' formula).
inline TVector3d RotateAround(const TVector3d& v, const TVector3d& unitAxis, double angleRad) {
  const double c = std::cos(angleRad), s = std::sin(angleRad);
  return v * c + Cross(unitAxis, v) * s + unitAxis * (Dot(unitAxis, v) * (1 - c));
}

constexpr double kPi = 3.14159265358979323846;
inline double DegToRad(double deg) { return deg * kPi / 180.0; }
inline double RadToDeg(double rad) { return rad * 180.0 / kPi; }

// Brings an angle in degrees into -180..180.
inline float NormalizeDegAngle(float angle) {
  double a = std::fmod(double(angle) + 180.0, 360.0);
  if (a < 0) a += 360.0;
  return float(a - 180.0);
}

// Column-major 4x4 matrix, laid out as OpenGL expects it: M[col * 4 + row].
struct TMatrix4d {
  std::array<double, 16> M{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static TMatrix4d Identity() { return {}; }
  double& At(int row, int col) { return M[col * 4 + row]; }
  double At(int row, int col) const { return M[col * 4 + row]; }

  TMatrix4d operator*(const TMatrix4d& o) const {
    TMatrix4d r;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, col);
        r.At(row, col) = sum;
      }
    return r;
  }
  TVector3d TransformPoint(const TVector3d& p) const {
    return {At(0, 0) * p.X + At(0, 1) * p.Y + At(0, 2) * p.Z + At(0, 3),
            At(1, 0) * p.X + At(1, 1) * p.Y + At(1, 2) * p.Z + At(1, 3),
            At(2, 0) * p.X + At(2, 1) * p.Y + At(2, 2) * p.Z + At(2, 3)};
  }
  TVector3d TransformVector(const TVector3d& v) const {
    return {At(0, 0) * v.X + At(0, 1) * v.Y + At(0, 2) * v.Z,
            At(1, 0) * v.X + At(1, 1) * v.Y + At(1, 2) * v.Z,
            At(2, 0) * v.X + At(2, 1) * v.Y + At(2, 2) * v.Z};
  }
  // Inverse of a matrix made of rotation, axis scales and translation (no projection).
  TMatrix4d AffineInverse() const;
};
