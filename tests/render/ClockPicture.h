// Pictures of the real clock window drawn offscreen, and how to look at them: where a point of
// the scene lands on the picture, and what colour a pixel has.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ClockSnapshot.h"
#include "Fonts.h"
#include "RegistryFixture.h"
#include "TestEnvironment.h"
#include "Unit1.h"

struct TPixel {
  int R, G, B;
  bool Gold() const { return R > 90 && R >= G && G > B + 20; }         // warm yellow to orange
  bool Grey() const { return R > 30 && std::abs(R - G) < 12 && std::abs(G - B) < 12; }
  bool SkyBlue() const { return B > 150 && B > R + 40; }
  bool Black() const { return R < 12 && G < 12 && B < 12; }
};

inline TPixel PixelAt(const TSnapshot& s, int x, int y) {
  const std::uint8_t* p = &s.RGBA[(size_t(y) * s.Width + size_t(x)) * 4];
  return {p[0], p[1], p[2]};
}

// Turns the clock square to the camera with every numeral at its own roll, as at rest.
inline void FaceTheCamera(TForm1& form) {
  form.Clock->Direction = {0, 0, 1};
  form.Clock->Up = {0, 1, 0};
  form.Text1->Direction = {0, 0, 1};
  form.Text1->Up = {0, 1, 0};
}

// Where a point of the clock's frame lands on the picture, with the clock facing a camera that
// looks at its centre from the stored distance along +Z.
struct TPixelPos {
  int X, Y;
};
inline TPixelPos ProjectFromFront(const TForm1& form, int width, int height, double x, double y, double z) {
  const TGLCamera::TFrustum f = form.Camera->Frustum(width, height);
  const double depth = form.Camera->Position.Z - z;
  return {int(width / 2.0 * (1 + x / depth * f.zNear / f.right)),
          int(height / 2.0 * (1 - y / depth * f.zNear / f.top))};
}

class ClockPictureTest : public ::testing::Test {
 protected:
  // One private home for the suite: fontconfig reads, and may write, caches and settings under it.
  // On Windows the settings are in a private HKEY_CURRENT_USER instead.
  static void SetUpTestSuite() {
    home = std::make_unique<TPrivateRegistry>();
    InstallFontMatcher();
  }
  static void TearDownTestSuite() { home.reset(); }
  static inline std::unique_ptr<TPrivateRegistry> home;
};
