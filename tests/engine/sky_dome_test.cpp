// The earth sky dome: its colour model, its settings' clamps, and its drawing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "OffscreenGL.h"
#include "RenderContext.h"
#include "SkyColorModel.h"
#include "SkyDome.h"

namespace {

// Direction in the dome's frame at elevation e and azimuth a, in degrees.
TVector3d SkyDirection(double elevation, double azimuth) {
  const double e = DegToRad(elevation), a = DegToRad(azimuth);
  return {std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)};
}

float Brightness(const TColorVector& c) { return c.R + c.G + c.B; }

float MaxChannelDifference(const TColorVector& a, const TColorVector& b) {
  return std::max({std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)});
}

std::string Describe(const TColorVector& c) {
  return "(" + std::to_string(c.R) + ", " + std::to_string(c.G) + ", " + std::to_string(c.B) + ")";
}

// A dome with the sun at the given elevation and the default palette and turbidity.
std::unique_ptr<TGLEarthSkyDome> DomeWithSunAt(float sunElevation) {
  auto dome = std::make_unique<TGLEarthSkyDome>("SKY");
  dome->SetSunElevation(sunElevation);
  dome->RecomputeColors();
  return dome;
}

// Where the middle of the starting picture looks, in SKY's frame: the camera at (0, 0, 7)
// looks along the world's -Z at the scene's origin; SKY keeps its stored Direction and Up.
TVector3d StartingViewInSkyFrame() {
  const TVector3d direction(0.10728023, 0.818813, -0.56394696);
  const TVector3d up(0.09248128, -0.57297957, -0.8143351);
  const TVector3d x = Cross(up, direction);
  const TVector3d view(0, 0, -1);
  return {Dot(view, x), Dot(view, up), Dot(view, direction)};
}

// ---- Colour model -----------------------------------------------------------------------------

TEST(SkyColors, DaylightSkyAwayFromTheSunIsCloseToTheSkyColour) {
  auto dome = DomeWithSunAt(50);
  for (const TVector3d& d : {SkyDirection(90, 0), SkyDirection(60, 180), SkyDirection(40, 120)}) {
    const TColorVector c = dome->ColorAt(d);
    EXPECT_GT(c.B, c.G) << Describe(c);
    EXPECT_GT(c.G, c.R) << Describe(c);
    EXPECT_LT(MaxChannelDifference(c, dome->SkyColor), 0.08f) << Describe(c);
  }
}

TEST(SkyColors, HazeAtTheHorizonIsBrighterAndWhiterThanTheSkyAboveIt) {
  auto dome = DomeWithSunAt(50);
  const TColorVector horizon = dome->ColorAt(SkyDirection(0, 180));
  const TColorVector high = dome->ColorAt(SkyDirection(45, 180));
  EXPECT_GT(Brightness(horizon), Brightness(high) + 0.3f);
  EXPECT_LT(horizon.B - horizon.R, high.B - high.R);  // less saturated
  EXPECT_LT(MaxChannelDifference(horizon, dome->HazeColor), 0.02f) << Describe(horizon);
  // The haze gives way to the sky steadily with elevation.
  float previousRed = horizon.R;
  for (double e : {5.0, 10.0, 20.0, 40.0, 60.0}) {
    const float red = dome->ColorAt(SkyDirection(e, 180)).R;
    EXPECT_LT(red, previousRed) << "elevation " << e;
    previousRed = red;
  }
}

TEST(SkyColors, TurbidityWidensTheHazeBandAndTheSunsGlow) {
  auto clear = DomeWithSunAt(50);
  auto hazy = DomeWithSunAt(50);
  clear->SetTurbidity(2);
  hazy->SetTurbidity(80);
  // Haze colour is redder than the sky colour: more red means more haze.
  const TVector3d aboveHorizon = SkyDirection(20, 180);
  EXPECT_GT(hazy->ColorAt(aboveHorizon).R, clear->ColorAt(aboveHorizon).R + 0.1f);
  // The white glow 20 degrees above the sun.
  const TVector3d nearSun = SkyDirection(70, 0);
  EXPECT_GT(hazy->ColorAt(nearSun).R, clear->ColorAt(nearSun).R + 0.1f);
}

TEST(SkyColors, GlowInTheSunColourFadesWithDistanceFromTheSun) {
  auto dome = DomeWithSunAt(50);
  const TColorVector atSun = dome->ColorAt(SkyDirection(50, 0));
  EXPECT_LT(MaxChannelDifference(atSun, dome->SunZenithColor), 0.01f) << Describe(atSun);
  // Along the meridian above the sun, where the haze plays no part.
  float previousRed = atSun.R;
  for (double distance : {3.0, 8.0, 15.0, 25.0, 38.0}) {
    const TColorVector c = dome->ColorAt(SkyDirection(50 + distance, 0));
    EXPECT_LT(c.R, previousRed) << "distance " << distance << " " << Describe(c);
    previousRed = c.R;
  }
  // The glow is orange with the sun on the horizon.
  auto sunset = DomeWithSunAt(2);
  const TColorVector glow = sunset->ColorAt(SkyDirection(4, 0));
  EXPECT_GT(glow.R, 0.9f) << Describe(glow);
  EXPECT_GT(glow.R, glow.G + 0.3f) << Describe(glow);
  EXPECT_LT(glow.B, 0.25f) << Describe(glow);
  // With the sun below the horizon the ground hides it: its glow lights the horizon above it,
  // not the ground in its own direction.
  auto dusk = DomeWithSunAt(-15);
  const TColorVector horizonAboveSun = dusk->ColorAt(SkyDirection(0, 0));
  const TColorVector towardsSun = dusk->ColorAt(SkyDirection(-15, 0));
  EXPECT_GT(horizonAboveSun.R, horizonAboveSun.B + 0.15f) << Describe(horizonAboveSun);
  EXPECT_LT(towardsSun.R, 0.5f * horizonAboveSun.R) << Describe(towardsSun);
}

// With the sun near the horizon, the haze along the horizon on the sun's side takes its colour far
// beyond the glow round the sun itself; the other side and a high sun's horizon stay haze.
TEST(SkyColors, ALowSunTintsTheHorizonOnItsSide) {
  auto low = DomeWithSunAt(2);
  const TColorVector sunSide = low->ColorAt(SkyDirection(0, 60));  // 60 degrees from the sun
  EXPECT_GT(sunSide.R, sunSide.B + 0.15f) << Describe(sunSide);
  const TColorVector farSide = low->ColorAt(SkyDirection(0, 180));
  EXPECT_LT(farSide.R, farSide.B) << Describe(farSide);
  auto high = DomeWithSunAt(50);
  const TColorVector highSunSide = high->ColorAt(SkyDirection(0, 60));
  EXPECT_LT(MaxChannelDifference(highSunSide, high->HazeColor), 0.01f) << Describe(highSunSide);
}

// The horizon tint on the sun's side fades as the sun moves away from the horizon, above it and
// below it alike, until 20 degrees either way; below the horizon it fades while the glow does
// too. Measured as how far the horizon 60 degrees from the sun differs from the horizon opposite
// the sun: the glow round the sun itself adds at most 0.03 there.
TEST(SkyColors, HorizonTintFadesAsTheSunMovesAwayFromTheHorizonEitherWay) {
  struct TCase {
    float sunElevation;
    bool tinted;
  };
  const TCase cases[] = {
      {50, false}, {20, false}, {5, true},  {2, true},    {0, true},
      {-2, true},  {-5, true},  {-10, true}, {-20, false}, {-25, false},
  };
  for (const TCase& c : cases) {
    auto dome = DomeWithSunAt(c.sunElevation);
    const TColorVector sunSide = dome->ColorAt(SkyDirection(0, 60));
    const TColorVector farSide = dome->ColorAt(SkyDirection(0, 180));
    const float difference = MaxChannelDifference(sunSide, farSide);
    SCOPED_TRACE("sun at " + std::to_string(c.sunElevation) + ": sun side " + Describe(sunSide) + ", far side " +
                 Describe(farSide));
    if (c.tinted) {
      EXPECT_GT(difference, 0.08f);
      EXPECT_GT(sunSide.R, sunSide.B);
    } else {
      EXPECT_LT(difference, 0.03f);
    }
  }
}

TEST(SkyColors, SunTurnsFromTheZenithColourToOrangeAndRedAsItSinks) {
  const TGLEarthSkyDome defaults;
  const TSkyPalette palette{defaults.SunZenithColor, defaults.SunDawnColor, defaults.HazeColor,
                            defaults.SkyColor,       defaults.NightColor,   defaults.DeepColor};
  struct TCase {
    double sunElevation;
    float minG, maxG, maxB;  // red stays near 1 throughout
  };
  const TCase cases[] = {
      {90, 0.99f, 1.0f, 1.0f},   // white, the zenith colour
      {40, 0.99f, 1.0f, 1.0f},
      {4, 0.45f, 0.7f, 0.2f},    // orange near the horizon
      {0, 0.45f, 0.55f, 0.05f},  // the dawn colour itself
      {-12, 0.0f, 0.2f, 0.05f},  // red below the horizon
  };
  for (const TCase& c : cases) {
    const TColorVector sun = TSkyColorModel(palette, c.sunElevation, 15).SunColor();
    SCOPED_TRACE("sun at " + std::to_string(c.sunElevation) + ": " + Describe(sun));
    EXPECT_GT(sun.R, 0.95f);
    EXPECT_GE(sun.G, c.minG);
    EXPECT_LE(sun.G, c.maxG);
    EXPECT_LE(sun.B, c.maxB);
  }
}

TEST(SkyColors, SkyDarkensAsTheSunSinksAndIsBlackFromAbout29DegreesBelow) {
  const TVector3d view = StartingViewInSkyFrame();
  float previous = 4;
  for (float s : {50.0f, 20.0f, 5.0f, -5.0f, -15.0f, -25.0f}) {
    const float brightness = Brightness(DomeWithSunAt(s)->ColorAt(view));
    EXPECT_LT(brightness, previous) << "sun at " << s;
    EXPECT_GT(brightness, 0.0f) << "sun at " << s;
    previous = brightness;
  }
  for (float s : {-29.0f, -30.0f, -50.0f, -90.0f}) {
    auto dome = DomeWithSunAt(s);
    for (double e = -90; e <= 90; e += 7.5)
      for (double a = 0; a < 360; a += 15) {
        const TColorVector c = dome->ColorAt(SkyDirection(e, a));
        ASSERT_LT(Brightness(c), 1e-6f) << "sun at " << s << ", e " << e << ", a " << a;
      }
  }
}

TEST(SkyColors, LowerCapShadesToTheDeepColourAtTheNadir) {
  auto dome = DomeWithSunAt(50);
  const TColorVector nadir = dome->ColorAt(SkyDirection(-90, 0));
  EXPECT_LT(MaxChannelDifference(nadir, dome->DeepColor), 0.01f) << Describe(nadir);
  // Between the haze just below the horizon and the deep colour, the blue deepens on the way.
  const TColorVector justBelow = dome->ColorAt(SkyDirection(-1, 180));
  const TColorVector halfway = dome->ColorAt(SkyDirection(-45, 180));
  EXPECT_GT(Brightness(justBelow), Brightness(halfway));
  EXPECT_GT(Brightness(halfway), Brightness(nadir));
  // The same daylight factor darkens the cap: dimmer at sunset, black at night (checked above).
  EXPECT_LT(Brightness(DomeWithSunAt(0)->ColorAt(SkyDirection(-90, 0))), Brightness(nadir) * 0.7f);
}

TEST(SkyColors, ColoursAreContinuousAcrossTheHorizon) {
  for (float s : {50.0f, 3.0f, -10.0f}) {
    auto dome = DomeWithSunAt(s);
    for (double a : {0.0, 40.0, 180.0}) {
      const TColorVector above = dome->ColorAt(SkyDirection(0.01, a));
      const TColorVector below = dome->ColorAt(SkyDirection(-0.01, a));
      EXPECT_LT(MaxChannelDifference(above, below), 0.01f) << "sun at " << s << ", azimuth " << a;
    }
  }
}

TEST(SkyColors, DirectionsNeedNotBeUnitLength) {
  auto dome = DomeWithSunAt(30);
  const TColorVector unit = dome->ColorAt(SkyDirection(20, 70));
  const TColorVector scaled = dome->ColorAt(SkyDirection(20, 70) * 950);
  EXPECT_LT(MaxChannelDifference(unit, scaled), 1e-5f);
  const TColorVector zero = dome->ColorAt({0, 0, 0});
  EXPECT_FALSE(std::isnan(zero.R) || std::isnan(zero.G) || std::isnan(zero.B));
}

// The starting view looks at the sky about 34 degrees up and 100 degrees around from the sun:
// blue by day, darker blue at sunset and black at night as the sun swings between +50 and -50.
TEST(SkyColors, MiddleOfTheStartingViewGoesFromBlueThroughDarkBlueToBlack) {
  const TVector3d view = StartingViewInSkyFrame();
  EXPECT_NEAR(RadToDeg(std::asin(view.Z)), 34, 1.5);
  EXPECT_NEAR(RadToDeg(std::atan2(view.Y, view.X)), 100, 3);

  auto day = DomeWithSunAt(50);
  const TColorVector noon = day->ColorAt(view);
  EXPECT_LT(MaxChannelDifference(noon, day->SkyColor), 0.06f) << Describe(noon);

  const TColorVector sunset = DomeWithSunAt(0)->ColorAt(view);
  EXPECT_GT(sunset.B, sunset.R + 0.15f) << Describe(sunset);
  EXPECT_GT(sunset.B, sunset.G) << Describe(sunset);
  EXPECT_LT(Brightness(sunset), 0.75f * Brightness(noon)) << Describe(sunset);

  EXPECT_LT(Brightness(DomeWithSunAt(-50)->ColorAt(view)), 1e-6f);
}

// ---- Settings ---------------------------------------------------------------------------------

TEST(SkySettings, SunElevationIsClampedToMinus90To90) {
  const std::pair<float, float> cases[] = {{120, 90}, {-100, -90}, {90, 90},
                                           {-90, -90}, {45.5f, 45.5f}, {0, 0}};
  for (const auto& [value, held] : cases) {
    TGLEarthSkyDome dome;
    dome.SetSunElevation(value);
    EXPECT_EQ(dome.SunElevation(), held) << "set " << value;
  }
}

TEST(SkySettings, TurbidityIsClampedTo1To120) {
  const std::pair<float, float> cases[] = {{0, 1},     {-3, 1},     {500, 120},
                                           {1, 1},     {120, 120},  {60, 60}};
  for (const auto& [value, held] : cases) {
    TGLEarthSkyDome dome;
    dome.SetTurbidity(value);
    EXPECT_EQ(dome.Turbidity(), held) << "set " << value;
  }
}

TEST(SkySettings, NotANumberLeavesTheSettingsAsTheyWere) {
  TGLEarthSkyDome dome;
  dome.SetSunElevation(20);
  dome.SetTurbidity(30);
  const int computations = dome.ColorComputations();
  dome.SetSunElevation(std::nanf(""));
  dome.SetTurbidity(std::nanf(""));
  EXPECT_EQ(dome.SunElevation(), 20);
  EXPECT_EQ(dome.Turbidity(), 30);
  EXPECT_EQ(dome.ColorComputations(), computations);
}

TEST(SkySettings, ColoursAreRecomputedOnlyWhenASettingChanges) {
  TGLEarthSkyDome dome;
  dome.RecomputeColors();
  int expected = dome.ColorComputations();

  dome.SetSunElevation(30);
  EXPECT_EQ(dome.ColorComputations(), ++expected) << "new sun elevation";
  dome.SetSunElevation(30);
  EXPECT_EQ(dome.ColorComputations(), expected) << "same sun elevation again";
  dome.SetSunElevation(120);
  EXPECT_EQ(dome.ColorComputations(), ++expected) << "clamped to 90, a change";
  dome.SetSunElevation(200);
  EXPECT_EQ(dome.ColorComputations(), expected) << "clamped to 90 again";

  dome.SetTurbidity(dome.Turbidity());
  EXPECT_EQ(dome.ColorComputations(), expected) << "same turbidity";
  dome.SetTurbidity(40);
  EXPECT_EQ(dome.ColorComputations(), ++expected) << "new turbidity";
}

TEST(SkySettings, ColoursFollowTheSunAtOnce) {
  TGLEarthSkyDome dome;
  dome.RecomputeColors();
  const TVector3d view = StartingViewInSkyFrame();
  dome.SetSunElevation(50);
  const float day = Brightness(dome.ColorAt(view));
  dome.SetSunElevation(-50);
  EXPECT_LT(Brightness(dome.ColorAt(view)), 1e-6f);
  dome.SetSunElevation(50);
  EXPECT_EQ(Brightness(dome.ColorAt(view)), day);
}

// ---- Drawing ----------------------------------------------------------------------------------

class SkyDrawing : public testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    std::string error;
    // Single-sampled: the depth buffer is read back, which a multisampled one can't be.
    gl_ = TOffscreenGL::Create(kSize, kSize, 0, &error);
    if (!gl_) GTEST_SKIP() << "no offscreen OpenGL: " << error;
    gl_->MakeCurrent();
  }

  // The renderer's state before the dome is drawn: a view along -Z from the origin, 90 degrees
  // wide, and the state it expects back (depth test and writes, lighting, culling on).
  void SetUpFrame(double zFar) {
    glViewport(0, 0, kSize, kSize);
    glClearColor(1, 0, 1, 1);
    glClearDepth(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    rc_.zNear = 1;
    rc_.zFar = zFar;
  }

  // The dome's frame turned so that its zenith is the world's +Y and the sun's side (azimuth 0)
  // lies straight ahead, along the world's -Z.
  static void TurnDomeSunAhead() {
    const double localToWorld[16] = {0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    glMultMatrixd(localToWorld);
  }
  static TVector3d WorldToDome(const TVector3d& w) { return {-w.Z, -w.X, w.Y}; }

  TColorVector PixelAt(const std::vector<std::uint8_t>& rgba, int x, int row) const {
    const size_t i = (size_t(row) * kSize + size_t(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
  }

  std::unique_ptr<TOffscreenGL> gl_;
  TRenderContext rc_;
};

TEST_F(SkyDrawing, FillsTheViewWithTheModelsColours) {
  TGLEarthSkyDome dome;
  dome.Slices = 360;  // fine enough that interpolation stays well inside the tolerance
  dome.Stacks = 180;
  dome.SetSunElevation(12);
  SetUpFrame(1000);
  TurnDomeSunAhead();
  dome.RenderDome(rc_);
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  const std::vector<std::uint8_t> picture = gl_->ReadPixels();

  for (int row = 4; row < kSize; row += 8)
    for (int x = 4; x < kSize; x += 8) {
      // The ray through the pixel's centre; rows run from the top.
      const TVector3d ray((x + 0.5) / kSize * 2 - 1, 1 - (row + 0.5) / kSize * 2, -1);
      const TColorVector expected = dome.ColorAt(WorldToDome(ray));
      const TColorVector drawn = PixelAt(picture, x, row);
      EXPECT_LT(MaxChannelDifference(drawn, expected), 0.03f)
          << "pixel " << x << "," << row << ": drawn " << Describe(drawn) << ", model "
          << Describe(expected);
      EXPECT_EQ(drawn.A, 1.0f) << "pixel " << x << "," << row;
    }
}

TEST_F(SkyDrawing, LeavesDepthBufferAndRendererStateUntouched) {
  auto dome = DomeWithSunAt(40);
  SetUpFrame(1000);
  GLdouble modelviewBefore[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelviewBefore);
  dome->RenderDome(rc_);

  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLboolean depthWrites = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  EXPECT_TRUE(depthWrites);
  GLint matrixMode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  EXPECT_EQ(matrixMode, GL_MODELVIEW);
  GLdouble modelviewAfter[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelviewAfter);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(modelviewAfter[i], modelviewBefore[i]) << "element " << i;
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  // Drawn although blending and textures were on, and without writing a single depth value.
  const std::vector<std::uint8_t> picture = gl_->ReadPixels();
  const TColorVector middle = PixelAt(picture, kSize / 2, kSize / 2);
  EXPECT_FALSE(middle.R == 1 && middle.G == 0 && middle.B == 1) << "background still showing";
  std::vector<float> depth(size_t(kSize) * kSize, 0);
  glReadPixels(0, 0, kSize, kSize, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  for (float d : depth) ASSERT_EQ(d, 1.0f);
}

TEST_F(SkyDrawing, TessellationChangesAreTakenUpAtTheNextDraw) {
  TGLEarthSkyDome dome;
  EXPECT_EQ(dome.VertexCount(), 0) << "nothing is built before the first draw";
  SetUpFrame(1000);
  dome.RenderDome(rc_);
  const int first = dome.VertexCount();
  EXPECT_GT(first, dome.Slices * dome.Stacks);

  dome.Slices = 8;
  dome.Stacks = 4;
  EXPECT_EQ(dome.VertexCount(), first);
  const int computations = dome.ColorComputations();
  dome.RenderDome(rc_);
  EXPECT_LT(dome.VertexCount(), first);
  EXPECT_EQ(dome.ColorComputations(), computations) << "a rebuild is not a colour recomputation";
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SkyDrawing, AbsurdTessellationSettingsStillDrawASky) {
  const std::pair<int, int> cases[] = {{0, 0}, {-5, -5}, {1, 1}, {1000000, 3}, {3, 1000000}};
  for (const auto& [slices, stacks] : cases) {
    TGLEarthSkyDome dome;
    dome.Slices = slices;
    dome.Stacks = stacks;
    SetUpFrame(1000);
    dome.RenderDome(rc_);
    SCOPED_TRACE(std::to_string(slices) + " slices, " + std::to_string(stacks) + " stacks");
    EXPECT_GT(dome.VertexCount(), 0);
    EXPECT_LT(dome.VertexCount(), 1000000);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<std::uint8_t> picture = gl_->ReadPixels();
    const TColorVector middle = PixelAt(picture, kSize / 2, kSize / 2);
    EXPECT_FALSE(middle.R == 1 && middle.G == 0 && middle.B == 1) << "background still showing";
  }
}

// With the scene's own orientation of SKY and its starting camera, the middle of the picture
// shows the sky the colour model gives for that direction.
TEST_F(SkyDrawing, StartingViewShowsBlueSkyInTheMiddle) {
  for (float s : {50.0f, 0.0f, -50.0f}) {
    auto dome = DomeWithSunAt(s);
    dome->Slices = 48;
    dome->Stacks = 24;
    SetUpFrame(1000);
    // The view from (0, 0, 7) towards the origin is a shift by (0, 0, -7), which the move to
    // the camera's position cancels; what remains is SKY's turn: columns Up x Direction, Up,
    // Direction.
    const TVector3d direction(0.10728023, 0.818813, -0.56394696);
    const TVector3d up(0.09248128, -0.57297957, -0.8143351);
    const TVector3d x = Cross(up, direction);
    const double turn[16] = {x.X, x.Y, x.Z, 0, up.X, up.Y, up.Z, 0,
                             direction.X, direction.Y, direction.Z, 0, 0, 0, 0, 1};
    glMultMatrixd(turn);
    dome->RenderDome(rc_);
    const std::vector<std::uint8_t> picture = gl_->ReadPixels();
    const TColorVector drawn = PixelAt(picture, kSize / 2, kSize / 2);
    const TColorVector expected = dome->ColorAt(StartingViewInSkyFrame());
    EXPECT_LT(MaxChannelDifference(drawn, expected), 0.03f)
        << "sun at " << s << ": drawn " << Describe(drawn) << ", model " << Describe(expected);
  }
}

}  // namespace
