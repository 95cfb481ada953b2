// The offscreen context: real Mesa through EGL, no X server needed.
#include <GL/gl.h>
#include <GL/glext.h>  // GL_MAX_RENDERBUFFER_SIZE: Windows' gl.h stops at OpenGL 1.1
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "OffscreenFramebuffer.h"
#include "OffscreenGL.h"
#include "TestEnvironment.h"

namespace {

using TRgba = std::array<int, 4>;

TRgba PixelAt(const TOffscreenGL& gl, const std::vector<std::uint8_t>& pixels, int x, int y) {
  const size_t at = (size_t(y) * size_t(gl.Width()) + size_t(x)) * 4;
  return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

std::unique_ptr<TOffscreenGL> CreateOrFail(int width, int height) {
  std::string error;
  auto gl = TOffscreenGL::Create(width, height, &error);
  EXPECT_NE(gl, nullptr) << error;
  EXPECT_EQ(error, "");
  return gl;
}

TEST(OffscreenGL, WorksWithoutAnXServer) {
  // The suite may run under a desktop; the context must not lean on it.
  auto gl = [] {
    TScopedEnv noDisplay("DISPLAY", std::nullopt);
    return CreateOrFail(8, 8);
  }();
  ASSERT_NE(gl, nullptr);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(PixelAt(*gl, gl->ReadPixels(), 4, 4), (TRgba{0, 255, 0, 255}));
}

TEST(OffscreenGL, OffersACompatibilityContextOfTheAskedSize) {
  auto gl = CreateOrFail(320, 200);
  ASSERT_NE(gl, nullptr);
  EXPECT_EQ(gl->Width(), 320);
  EXPECT_EQ(gl->Height(), 200);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 320);
  EXPECT_EQ(viewport[3], 200);
  GLint maxTextureSize = 0, depthBits = 0, redBits = 0, alphaBits = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_RED_BITS, &redBits);
  glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
  EXPECT_GE(maxTextureSize, 1024);
  EXPECT_GE(depthBits, 24);
  EXPECT_EQ(redBits, 8);
  EXPECT_EQ(alphaBits, 8);
  // Fixed function is there: a display list and the matrix stack work without a GL error.
  const GLuint list = glGenLists(1);
  EXPECT_NE(list, 0u);
  glNewList(list, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  glVertex2f(0, 0);
  glEnd();
  glEndList();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glCallList(list);
  glPopMatrix();
  glDeleteLists(list, 1);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(OffscreenGL, ReadsTheTopRowFirst) {
  auto gl = CreateOrFail(16, 10);
  ASSERT_NE(gl, nullptr);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // GL's window y grows upwards: the scissored strip is the picture's top three rows.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 7, 16, 3);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  const auto pixels = gl->ReadPixels();
  ASSERT_EQ(pixels.size(), size_t(16 * 10 * 4));
  EXPECT_EQ(PixelAt(*gl, pixels, 0, 0), (TRgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(*gl, pixels, 15, 2), (TRgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(*gl, pixels, 0, 3), (TRgba{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*gl, pixels, 15, 9), (TRgba{0, 0, 255, 255}));
}

// A red triangle lit by one white light from the viewer's side, seen through GLU's projection;
// a second, nearer green triangle must win the depth test where they overlap.
TEST(OffscreenGL, DrawsALitTriangleWithDepthTesting) {
  auto gl = CreateOrFail(64, 64);
  ASSERT_NE(gl, nullptr);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60, 1, 1, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat lightPosition[] = {0, 0, 5, 1};
  const GLfloat white[] = {1, 1, 1, 1};
  const GLfloat noAmbient[] = {0, 0, 0, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, noAmbient);
  const GLfloat red[] = {1, 0, 0, 1};
  const GLfloat green[] = {0, 1, 0, 1};

  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, red);
  glBegin(GL_TRIANGLES);
  glNormal3f(0, 0, 1);
  glVertex3f(-1, -1, 0);
  glVertex3f(1, -1, 0);
  glVertex3f(0, 1, 0);
  glEnd();
  // Nearer and only over the right half; drawn after, so only depth testing decides.
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, green);
  glBegin(GL_TRIANGLES);
  glNormal3f(0, 0, 1);
  glVertex3f(0.1f, -1, 0.5f);
  glVertex3f(1.5f, -1, 0.5f);
  glVertex3f(0.1f, 0.5f, 0.5f);
  glEnd();
  // Farther and over the whole middle; it must stay hidden.
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
  glBegin(GL_TRIANGLES);
  glNormal3f(0, 0, 1);
  glVertex3f(-2, -2, -1);
  glVertex3f(2, -2, -1);
  glVertex3f(0, 2, -1);
  glEnd();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  const auto pixels = gl->ReadPixels();
  const TRgba leftOfMiddle = PixelAt(*gl, pixels, 26, 36);
  EXPECT_GT(leftOfMiddle[0], 200) << "lit red expected";
  EXPECT_LT(leftOfMiddle[1], 30);
  EXPECT_LT(leftOfMiddle[2], 30);
  const TRgba rightOfMiddle = PixelAt(*gl, pixels, 40, 40);
  EXPECT_LT(rightOfMiddle[0], 30);
  EXPECT_GT(rightOfMiddle[1], 200) << "the nearer green triangle expected";
  // The far white triangle shows only where nothing is in front of it.
  const TRgba besideTheRedOne = PixelAt(*gl, pixels, 14, 44);
  EXPECT_EQ(besideTheRedOne[0], besideTheRedOne[1]);
  EXPECT_GT(besideTheRedOne[0], 100);
  EXPECT_EQ(PixelAt(*gl, pixels, 0, 0), (TRgba{0, 0, 0, 255}));
}

struct TBadSize {
  const char* name;
  int width, height;
};

class OffscreenGLBadSize : public testing::TestWithParam<TBadSize> {};

TEST_P(OffscreenGLBadSize, GivesAnErrorNotAContext) {
  std::string error;
  auto gl = TOffscreenGL::Create(GetParam().width, GetParam().height, &error);
  EXPECT_EQ(gl, nullptr);
  EXPECT_NE(error.find("size must be positive"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Sizes, OffscreenGLBadSize,
                         testing::Values(TBadSize{"ZeroWidth", 0, 10}, TBadSize{"ZeroHeight", 10, 0},
                                         TBadSize{"Negative", -5, -5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OffscreenGL, RefusesASizeBeyondTheRenderersLimit) {
  // The driver's own word: the longest side that both a renderbuffer and the viewport take.
  GLint side = 0;
  {
    auto probe = CreateOrFail(4, 4);
    ASSERT_NE(probe, nullptr);
    GLint renderbuffer = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    side = std::min({renderbuffer, viewport[0], viewport[1]});
    ASSERT_GE(side, 1024);
  }
  const std::string limit = "larger than the renderer's limit of " + std::to_string(side) + " pixels a side";
  struct TCase {
    int width, height;
    bool fits;
  };
  const TCase cases[] = {{side, 1, true}, {1, side, true}, {side + 1, 1, false}, {1, side + 1, false}, {1 << 20, 4, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::string error;
    auto gl = TOffscreenGL::Create(c.width, c.height, &error);
    EXPECT_EQ(gl != nullptr, c.fits) << error;
    if (!c.fits) {
      EXPECT_NE(error.find(limit), std::string::npos) << error;
    }
  }
  // A failed attempt leaves the next one working.
  EXPECT_NE(CreateOrFail(4, 4), nullptr);
}

TEST(OffscreenGL, ContextsOneAfterAnotherEachWork) {
  for (int round = 0; round < 3; ++round) {
    auto gl = CreateOrFail(12 + round, 6);
    ASSERT_NE(gl, nullptr);
    const float shade = 0.25f * float(round + 1);
    glClearColor(shade, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto pixels = gl->ReadPixels();
    ASSERT_EQ(pixels.size(), size_t((12 + round) * 6 * 4));
    EXPECT_NEAR(PixelAt(*gl, pixels, 3, 3)[0], int(shade * 255 + 0.5f), 1) << "round " << round;
  }
}

TEST(OffscreenGL, TwoLiveContextsKeepTheirOwnPictures) {
  auto first = CreateOrFail(8, 8);
  auto second = CreateOrFail(8, 8);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->MakeCurrent();
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  second->MakeCurrent();
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Reading makes the context current again when needed.
  EXPECT_EQ(PixelAt(*first, first->ReadPixels(), 1, 1), (TRgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(*second, second->ReadPixels(), 1, 1), (TRgba{0, 0, 255, 255}));
  // Dropping one leaves the other usable.
  first.reset();
  second->MakeCurrent();
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(PixelAt(*second, second->ReadPixels(), 1, 1), (TRgba{0, 255, 0, 255}));
}

// --- Multisampling -----------------------------------------------------------------------------

// A white triangle on black whose long edge runs at a slant, drawn into a 32x32 picture; the
// scissor test is left on (over everything) as drawing code may leave it. Returns how many pixels
// are neither black nor white (by more than a rounding step).
int InBetweenPixels(TOffscreenGL& gl) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1, 1, 1);
  glBegin(GL_TRIANGLES);
  glVertex2f(-0.9f, -0.9f);
  glVertex2f(0.9f, -0.9f);
  glVertex2f(-0.9f, 0.37f);  // slope 0.7: its edge cuts pixels at every fraction
  glEnd();
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, gl.Width(), gl.Height());
  const auto pixels = gl.ReadPixels();
  glDisable(GL_SCISSOR_TEST);
  int between = 0;
  for (int y = 0; y < gl.Height(); ++y)
    for (int x = 0; x < gl.Width(); ++x) {
      const TRgba p = PixelAt(gl, pixels, x, y);
      if (p[0] > 2 && p[0] < 253) ++between;
    }
  return between;
}

GLint MostSamples() {
  auto probe = CreateOrFail(4, 4);
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  return most;
}

TEST(OffscreenGL, SmoothsEdgesWithSamplesAndLeavesThemHardWithout) {
  const GLint most = MostSamples();
  if (most < 4) GTEST_SKIP() << "the renderer multisamples at most " << most;
  struct TCase {
    int asked, drawn;
  };
  // More than the renderer's most gives its most.
  for (const TCase c : {TCase{0, 0}, {2, 2}, {4, 4}, {most + 1, most}, {1000, most}}) {
    SCOPED_TRACE("samples " + std::to_string(c.asked));
    std::string error;
    auto gl = TOffscreenGL::Create(32, 32, c.asked, &error);
    ASSERT_NE(gl, nullptr) << error;
    EXPECT_EQ(gl->Samples(), c.drawn);
    // The slanted edge cuts some 30 pixels, the upright and the level one another 28 each; with
    // samples most of them blend.
    const int between = InBetweenPixels(*gl);
    if (c.drawn == 0) EXPECT_EQ(between, 0);
    else EXPECT_GE(between, 13);
  }
}

TEST(OffscreenGL, WithoutMultisamplingInTheRendererDrawsSingleSampled) {
  TOffscreenFramebuffer::HideMultisampling(true);
  std::string error;
  auto gl = TOffscreenGL::Create(32, 32, 4, &error);
  TOffscreenFramebuffer::HideMultisampling(false);
  ASSERT_NE(gl, nullptr) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(gl->Samples(), 0);
  EXPECT_EQ(InBetweenPixels(*gl), 0);
  // It still draws: the triangle's middle is white, the corner black.
  const auto pixels = gl->ReadPixels();
  EXPECT_EQ(PixelAt(*gl, pixels, 8, 24), (TRgba{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(*gl, pixels, 30, 1), (TRgba{0, 0, 0, 255}));
}

TEST(OffscreenGL, ReadingAMultisampledPictureLeavesItToDrawOn) {
  auto gl = CreateOrFail(8, 8);  // the default: multisampled where the renderer can
  ASSERT_NE(gl, nullptr);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(PixelAt(*gl, gl->ReadPixels(), 2, 2), (TRgba{255, 0, 0, 255}));
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // A scissor box the drawing code left on limits its drawing, not what is read.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  EXPECT_EQ(PixelAt(*gl, gl->ReadPixels(), 2, 2), (TRgba{0, 0, 255, 255}));
  glDisable(GL_SCISSOR_TEST);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
