// The material library: texture preparation (RGBA, power-of-two sides, mipmaps), lookup by name,
// and the GL state that applying a material leaves, checked in a real offscreen context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "EmbeddedResources.h"
#include "JpegImage.h"
#include "MaterialLibrary.h"
#include "OffscreenGL.h"
#include "TextureImage.h"

namespace {

// A texture whose every pixel is given by colour(x, y), row 0 at the bottom.
template <class F>
TTextureImage MakeTexture(int width, int height, F colour) {
  // Rows are appended from y = 0 up with x running fastest, four bytes a pixel, which is the order
  // TexelAt relies on.
  TTextureImage image;
  image.Width = width;
  image.Height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::array<std::uint8_t, 4> c = colour(x, y);
      image.Pixels.insert(image.Pixels.end(), c.begin(), c.end());
    }
  return image;
}

// Points at the four RGBA bytes of one pixel: in an image 256 wide, (1, 2) starts at byte (2 * 256
// + 1) * 4 = 2052. There is no range check, and the pointer lasts only while the image's pixel
// vector is left unchanged.
const std::uint8_t* TexelAt(const TTextureImage& image, int x, int y) {
  return &image.Pixels[(size_t(y) * size_t(image.Width) + size_t(x)) * 4];
}

// ---- Texture preparation -------------------------------------------------------------------

TEST(TextureImage, PictureBecomesOpaqueRgbaWithItsTopRowAtTheTop) {
  TRgbImage picture;
  picture.Width = 2;
  picture.Height = 3;
  picture.Pixels = {10, 11, 12, 20, 21, 22,   // top row
                    30, 31, 32, 40, 41, 42,   //
                    50, 51, 52, 60, 61, 62};  // bottom row
  // The picture stores its top row first, while OpenGL takes the first row of a texture as t = 0,
  // the bottom. The rows are therefore reversed, and an alpha of 255 follows each RGB triple. The
  // byte values all differ, so a swapped row, column or channel would show.
  const TTextureImage texture = TextureFromPicture(picture);
  ASSERT_EQ(texture.Width, 2);
  ASSERT_EQ(texture.Height, 3);
  const std::vector<std::uint8_t> expected = {50, 51, 52, 255, 60, 61, 62, 255,  // row 0: t = 0
                                              30, 31, 32, 255, 40, 41, 42, 255,  //
                                              10, 11, 12, 255, 20, 21, 22, 255};
  EXPECT_EQ(texture.Pixels, expected);
}

TEST(TextureImage, PowerOfTwoSides) {
  struct TCase {
    int side, maxSide, expected;
  };
  // The result is the smallest power of two not below the side, limited to the largest power of
  // two within maxSide. 176 gives 256 and 257 gives 512; 300 under a limit of 100 gives 64,
  // because 100 itself is no power of two. A side that already is one stays as it is, unless the
  // limit is lower.
  const TCase cases[] = {
      {176, 16384, 256}, {220, 16384, 256}, {256, 16384, 256}, {257, 16384, 512}, {1, 16384, 1},
      {3, 16384, 4},     {300, 128, 128},   {300, 100, 64},    {64, 64, 64},      {65, 64, 64},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(PowerOfTwoSide(c.side, c.maxSide), c.expected) << c.side << " capped at " << c.maxSide;
}

TEST(TextureImage, GoldPictureBecomes256By256) {
  TRgbImage picture;
  std::string error;
  ASSERT_TRUE(DecodeJpeg(EmbeddedResource("gold.jpg"), "gold.jpg", picture, &error)) << error;
  // The picture is 176 x 220, and both sides lie between 129 and 256, so both round up to 256 and
  // the proportions are not kept.
  const TTextureImage texture = ToPowerOfTwo(TextureFromPicture(picture), 16384);
  EXPECT_EQ(texture.Width, 256);
  EXPECT_EQ(texture.Height, 256);
  EXPECT_EQ(texture.Pixels.size(), size_t(256 * 256 * 4));
}

TEST(TextureImage, PowerOfTwoPictureIsUsedUnchanged) {
  const TTextureImage image =
      MakeTexture(256, 128, [](int x, int y) { return std::array<std::uint8_t, 4>{std::uint8_t(x), std::uint8_t(y), 7, 255}; });
  // The colours change with x and y, so even a resampling to the same size or a shift by one pixel
  // would alter the bytes compared below.
  const TTextureImage same = ToPowerOfTwo(image, 16384);
  EXPECT_EQ(same.Width, 256);
  EXPECT_EQ(same.Height, 128);
  EXPECT_EQ(same.Pixels, image.Pixels);
}

TEST(TextureImage, SidesAreCappedAtTheLimit) {
  const TTextureImage image = MakeTexture(176, 220, [](int, int) { return std::array<std::uint8_t, 4>{200, 150, 50, 255}; });
  // Uncapped, both sides would become 256; the limit brings both down to 64. The uniform colour
  // then tests the filter's weights: if they did not add up to one, or rounding drifted, 200 would
  // no longer be exactly 200.
  const TTextureImage capped = ToPowerOfTwo(image, 64);
  EXPECT_EQ(capped.Width, 64);
  EXPECT_EQ(capped.Height, 64);
  for (size_t i = 0; i < capped.Pixels.size(); i += 4)
    ASSERT_EQ((std::array<std::uint8_t, 4>{capped.Pixels[i], capped.Pixels[i + 1], capped.Pixels[i + 2], capped.Pixels[i + 3]}),
              (std::array<std::uint8_t, 4>{200, 150, 50, 255}))
        << "a flat colour must stay exactly flat, pixel " << i / 4;
}

TEST(TextureImage, EnlargingKeepsOrientationAndSmoothness) {
  // Left-to-right ramp in red; bottom half has green 0, top half green 255.
  const TTextureImage image = MakeTexture(176, 220, [](int x, int y) {
    // x * 255 / 175 is computed in int and runs from 0 at the left column to 255 at the right one,
    // so it fits a byte.
    return std::array<std::uint8_t, 4>{std::uint8_t(x * 255 / 175), std::uint8_t(y < 110 ? 0 : 255), 0, 255};
  });
  const TTextureImage big = ToPowerOfTwo(image, 16384);
  ASSERT_EQ(big.Width, 256);
  ASSERT_EQ(big.Height, 256);
  // Equal neighbours are allowed, since 176 source columns spread over 256 must repeat some
  // values; a step back would mean ringing or misplaced samples.
  for (int x = 1; x < 256; ++x) ASSERT_GE(TexelAt(big, x, 5)[0], TexelAt(big, x - 1, 5)[0]) << "column " << x;
  // The outermost columns must keep the ramp's ends. A filter that wrapped round the edge would
  // mix 0 with 255 here.
  EXPECT_LE(TexelAt(big, 0, 5)[0], 2);
  EXPECT_GE(TexelAt(big, 255, 5)[0], 253);
  // The edge between the halves moves from row 110 of 220 to row 128 of 256. Rows 10 and 245 lie
  // far from it, so no blending reaches them and the values must be exact; a vertical flip would
  // swap them.
  EXPECT_EQ(TexelAt(big, 100, 10)[1], 0);
  EXPECT_EQ(TexelAt(big, 100, 245)[1], 255);
}

TEST(TextureImage, ShrinkingAveragesInsteadOfPickingPixels) {
  // A one-pixel checkerboard halved: every pixel must come out mid-grey, not black or white.
  const TTextureImage board = MakeTexture(128, 128, [](int x, int y) {
    const std::uint8_t v = (x + y) % 2 ? 255 : 0;
    return std::array<std::uint8_t, 4>{v, v, v, 255};
  });
  const TTextureImage half = ToPowerOfTwo(board, 64);
  ASSERT_EQ(half.Width, 64);
  // An even mix of 0 and 255 is 127.5, hence 128 with a tolerance of 2. The border pixels are left
  // out because a filter that reaches past the edge may weigh them differently.
  for (int y = 1; y < 63; ++y)
    for (int x = 1; x < 63; ++x) ASSERT_NEAR(TexelAt(half, x, y)[0], 128, 2) << x << "," << y;
}

TEST(TextureImage, ShrinkingLetsEverySourcePixelCount) {
  // A quarter of the size: one bright pixel, wherever it lies in its 4 x 4 block, still shows.
  for (int phase = 0; phase < 4; ++phase) {
    // The bright pixel sits on its block's diagonal, at (phase, phase), and the four phases move
    // it through each column and row of the block. A filter that read only two neighbouring source
    // pixels each way would miss it in some phases. An even mean over the block would be 255 / 16,
    // about 16, so the test asks only for more than 0.
    const TTextureImage dots = MakeTexture(64, 64, [phase](int x, int y) {
      const std::uint8_t v = x % 4 == phase && y % 4 == phase ? 255 : 0;
      return std::array<std::uint8_t, 4>{v, v, v, 255};
    });
    const TTextureImage small = Resample(dots, 16, 16);
    for (int y = 1; y < 15; ++y)
      for (int x = 1; x < 15; ++x) ASSERT_GT(TexelAt(small, x, y)[0], 0) << "phase " << phase << " at " << x << "," << y;
  }
}

TEST(TextureImage, MipmapLevelsAreTheRoundedMeanOfTheirBlocks) {
  struct TCase {
    std::array<std::uint8_t, 4> block;  // the four values of a 2 x 2 base
    std::uint8_t mean;                  // worked out by hand, halves rounded up
  };
  // These means equal (sum + 2) / 4 in whole numbers: {0, 0, 1, 1} gives 4 / 4 = 1, {0, 0, 0, 1}
  // gives 3 / 4 = 0, and {255, 255, 255, 254} gives 1021 / 4 = 255. That last sum does not fit a
  // byte, so the addition needs a wider type.
  const TCase cases[] = {{{0, 0, 0, 1}, 0},       {{0, 0, 1, 1}, 1},       {{0, 1, 1, 1}, 1},
                         {{10, 11, 11, 11}, 11}, {{255, 255, 255, 254}, 255}, {{0, 255, 0, 255}, 128}};
  for (const TCase& c : cases) {
    const TTextureImage base = MakeTexture(2, 2, [&c](int x, int y) {
      const std::uint8_t v = c.block[size_t(y * 2 + x)];
      return std::array<std::uint8_t, 4>{v, v, v, 255};
    });
    const std::vector<TTextureImage> chain = MipmapChain(base);
    // A 2 x 2 base has just one further level, the single pixel that averages the whole block.
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(TexelAt(chain[1], 0, 0)[0], c.mean) << int(c.block[0]) << " " << int(c.block[1]) << " "
                                                  << int(c.block[2]) << " " << int(c.block[3]);
  }
}

TEST(TextureImage, MipmapChainHalvesDownToOnePixel) {
  const TTextureImage base = MakeTexture(256, 128, [](int x, int y) {
    const std::uint8_t v = (x / 2 + y / 2) % 2 ? 255 : 0;  // 2 x 2 blocks
    return std::array<std::uint8_t, 4>{v, 0, std::uint8_t(255 - v), 255};
  });
  const std::vector<TTextureImage> chain = MipmapChain(base);
  // The longer side sets the count: 256, 128, 64 and so on down to 1 makes nine levels.
  ASSERT_EQ(chain.size(), 9u);
  int width = 256, height = 128;
  for (const TTextureImage& level : chain) {
    EXPECT_EQ(level.Width, width);
    EXPECT_EQ(level.Height, height);
    EXPECT_EQ(level.Pixels.size(), size_t(width) * size_t(height) * 4);
    // The shorter side reaches 1 first and must stay there rather than become 0: level 7 is 2 x 1
    // and level 8 is 1 x 1.
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
  }
  EXPECT_EQ(chain[0].Pixels, base.Pixels);
  // Level 1 averages whole 2 x 2 blocks, so it is still a hard checkerboard.
  EXPECT_EQ(TexelAt(chain[1], 0, 0)[0], 0);
  EXPECT_EQ(TexelAt(chain[1], 1, 0)[0], 255);
  // From level 2 on the blocks blend to the average colour, and alpha stays opaque.
  for (size_t level = 2; level < chain.size(); ++level) {
    const std::uint8_t* p = TexelAt(chain[level], 0, 0);
    EXPECT_NEAR(p[0], 128, 1) << "level " << level;
    EXPECT_NEAR(p[2], 128, 1) << "level " << level;
    EXPECT_EQ(p[3], 255) << "level " << level;
  }
}

// ---- Lookup --------------------------------------------------------------------------------

TEST(MaterialLibrary, FindsEntriesByExactCaseSensitiveName) {
  TGLMaterialLibrary library;
  // The pointer taken here is compared again after the second Add, so entries must keep their
  // address while the library grows.
  TGLLibMaterial* gold = library.Add("H_Gold1");
  TGLLibMaterial* other = library.Add("Other");
  ASSERT_EQ(library.Count(), 2);
  EXPECT_EQ(library.Material(0), gold);
  EXPECT_EQ(library.Material(1), other);
  EXPECT_EQ(library.LibMaterialByName("H_Gold1"), gold);
  EXPECT_EQ(library.LibMaterialByName("Other"), other);
  // These misses cover other letter case, a cut-off name, a blank after or before it, the empty
  // name and a mere part of it. The lookup neither trims nor matches partly.
  for (const char* miss : {"h_gold1", "H_GOLD1", "H_Gold", "H_Gold1 ", " H_Gold1", "", "Gold"})
    EXPECT_EQ(library.LibMaterialByName(miss), nullptr) << "'" << miss << "'";
}

// ---- Applying materials in a real GL context --------------------------------------------------

// The plain default material (the same as OpenGL's own).
const TGLFaceProperties kDefaultFace{{0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0};

// Gives the properties different values, so that one sent to the wrong GL parameter, or front
// exchanged with back, is noticed. A base of 0.1 gives an ambient of 0.1, 0.2, 0.3 and a shininess
// of 10. Keep the base small: OpenGL accepts shininess from 0 to 128 only.
TGLFaceProperties MakeFace(float base) {
  TGLFaceProperties face;
  face.Ambient = {base, base + 0.1f, base + 0.2f, 1};
  face.Diffuse = {base + 0.3f, base, base, 0.5f};
  face.Specular = {base, base, base + 0.4f, 1};
  face.Emission = {base + 0.05f, 0, 0, 1};
  face.Shininess = 100 * base;
  return face;
}

// Reads the material back from the current context. The face must be GL_FRONT or GL_BACK, since
// glGetMaterial does not take both at once. The buffers start at -1, so a query that fails and
// writes nothing cannot pass for a match.
void ExpectFace(GLenum face, const TGLFaceProperties& expected, const char* what) {
  SCOPED_TRACE(what);
  const std::pair<GLenum, const TColorVector*> colours[] = {{GL_AMBIENT, &expected.Ambient},
                                                            {GL_DIFFUSE, &expected.Diffuse},
                                                            {GL_SPECULAR, &expected.Specular},
                                                            {GL_EMISSION, &expected.Emission}};
  for (const auto& [which, colour] : colours) {
    GLfloat v[4] = {-1, -1, -1, -1};
    glGetMaterialfv(face, which, v);
    EXPECT_FLOAT_EQ(v[0], colour->R) << "property 0x" << std::hex << which;
    EXPECT_FLOAT_EQ(v[1], colour->G) << "property 0x" << std::hex << which;
    EXPECT_FLOAT_EQ(v[2], colour->B) << "property 0x" << std::hex << which;
    EXPECT_FLOAT_EQ(v[3], colour->A) << "property 0x" << std::hex << which;
  }
  GLfloat shininess = -1;
  glGetMaterialfv(face, GL_SHININESS, &shininess);
  EXPECT_FLOAT_EQ(shininess, expected.Shininess);
}

// Looks at the enable flags only; a texture may still be bound while texturing is off.
void ExpectUntextured() {
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
}

// Asks about the texture bound at the moment, so it is of use only between Apply and UnApply.
GLint TexParameter(GLenum name) {
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
  return value;
}

// OpenGL reports a width and height of 0 for a level that was never supplied, so a chain that is
// too short is seen here.
GLint LevelParameter(int level, GLenum name) {
  GLint value = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
  return value;
}

class MaterialLibraryGL : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    std::string error;
    gl_ = TOffscreenGL::Create(kSize, kSize, &error);
    ASSERT_NE(gl_, nullptr) << "no offscreen OpenGL: " << error;
    // GL calls act on the current context, so this has to come before a test touches the library.
    gl_->MakeCurrent();
  }
  void TearDown() override {
    // Texture names belong to the context, so they are released while it still exists. TearDown
    // runs even when SetUp failed on its assertion; the check covers that case, in which there is
    // no context to release from.
    if (gl_) library_.ReleaseGLResources();
  }

  // An entry set up as the clock's gold: sphere-mapped decal texture.
  TGLLibMaterial* AddTextured(const std::string& name, std::string jpeg, const std::string& pictureName) {
    // Only stores the encoded picture and its settings: no GL call is made and nothing is decoded
    // until the entry is applied. Front and back get different properties so that the two faces
    // can be told apart.
    TGLLibMaterial* entry = library_.Add(name);
    entry->Material.Texture.ImageName = pictureName;
    entry->Material.Texture.ImageData = std::move(jpeg);
    entry->Material.Texture.Disabled = false;
    entry->Material.Texture.MappingMode = tmmSphere;
    entry->Material.Texture.TextureMode = tmDecal;
    entry->Material.FrontProperties = MakeFace(0.1f);
    entry->Material.BackProperties = MakeFace(0.4f);
    return entry;
  }
  TGLLibMaterial* AddGold() { return AddTextured("H_Gold1", std::string(EmbeddedResource("gold.jpg")), "gold.jpg"); }

  std::unique_ptr<TOffscreenGL> gl_;
  TGLMaterialLibrary library_;
};

TEST_F(MaterialLibraryGL, ApplyingTheGoldSetsSphereMappedDecalTexturing) {
  TGLLibMaterial* gold = AddGold();
  // Both are switched on first, so finding them off afterwards shows that Apply itself resets them
  // and does not rely on the state it inherits.
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  library_.Apply("H_Gold1");
  EXPECT_TRUE(library_.Errors.empty()) << library_.Errors.front();
  ASSERT_NE(gold->Material.Texture.Handle, 0u);
  EXPECT_FALSE(gold->Material.Texture.Failed);

  ExpectFace(GL_FRONT, gold->Material.FrontProperties, "front");
  ExpectFace(GL_BACK, gold->Material.BackProperties, "back");
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));

  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(GLuint(bound), gold->Material.Texture.Handle);
  GLint env = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
  EXPECT_EQ(env, GL_DECAL);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
  for (GLenum coord : {GL_S, GL_T}) {
    GLint mode = 0;
    glGetTexGeniv(coord, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);
  }

  EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
  EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
  // 176 x 220 became 256 x 256, with all nine levels down to 1 x 1.
  EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 256);
  EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), 256);
  EXPECT_EQ(LevelParameter(8, GL_TEXTURE_WIDTH), 1);
  EXPECT_EQ(LevelParameter(8, GL_TEXTURE_HEIGHT), 1);
  // OpenGL keeps an error until it is asked for, so this one check covers Apply as well as the
  // queries above.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  // Texturing and coordinate generation are global state; left on, they would affect whatever is
  // drawn next.
  library_.UnApply("H_Gold1");
  ExpectUntextured();
}

TEST_F(MaterialLibraryGL, TextureIsPreparedOnceAndKeptUntilReleased) {
  TGLLibMaterial* gold = AddGold();
  EXPECT_EQ(gold->Material.Texture.Handle, 0u) << "nothing is prepared before the first Apply";
  library_.Apply("H_Gold1");
  const GLuint handle = gold->Material.Texture.Handle;
  ASSERT_NE(handle, 0u);
  library_.UnApply("H_Gold1");
  for (int frame = 0; frame < 3; ++frame) {
    library_.Apply("H_Gold1");
    library_.UnApply("H_Gold1");
  }
  EXPECT_EQ(gold->Material.Texture.Handle, handle);
  // glIsTexture is true only for a name that has been bound and not yet deleted, so this confirms
  // a live texture and not just a remembered number.
  EXPECT_TRUE(glIsTexture(handle));

  library_.ReleaseGLResources();
  // The handle must return to 0 along with the deletion: 0 marks the texture as not prepared, and
  // a stale number would name a texture that is gone.
  EXPECT_EQ(gold->Material.Texture.Handle, 0u);
  EXPECT_FALSE(glIsTexture(handle));
  library_.Apply("H_Gold1");  // a new context would need it again
  // Only checked against 0, since OpenGL may hand out the same name again after a deletion.
  EXPECT_NE(gold->Material.Texture.Handle, 0u);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(MaterialLibraryGL, UnknownOrMiscasedNameGivesThePlainDefaultMaterial) {
  AddGold();
  for (const char* name : {"h_gold1", "NoSuchMaterial", ""}) {
    SCOPED_TRACE(name);
    library_.Apply("H_Gold1");  // leave textured, non-default state behind
    glEnable(GL_BLEND);
    library_.Apply(name);
    ExpectFace(GL_FRONT, kDefaultFace, "front");
    ExpectFace(GL_BACK, kDefaultFace, "back");
    ExpectUntextured();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
  }
  // An unknown name counts as a request for the default material, not as an error.
  EXPECT_TRUE(library_.Errors.empty());
}

TEST_F(MaterialLibraryGL, PictureThatCannotBeDecodedIsReportedOnceAndDrawnUntextured) {
  const std::string gold(EmbeddedResource("gold.jpg"));
  // The first half of the file still begins like a proper JPEG, so the decoder has to notice that
  // the data end early and treat that as a failure.
  TGLLibMaterial* broken = AddTextured("Broken", gold.substr(0, gold.size() / 2), "broken.jpg");
  for (int frame = 0; frame < 3; ++frame) {
    library_.Apply("Broken");
    ExpectUntextured();
    ExpectFace(GL_FRONT, broken->Material.FrontProperties, "front");
    library_.UnApply("Broken");
  }
  // Three frames leave a single message: after the first failure the entry is marked Failed and is
  // not reported again. The face properties are still applied each time, so the object is drawn in
  // its plain colours.
  ASSERT_EQ(library_.Errors.size(), 1u);
  EXPECT_NE(library_.Errors[0].find("'broken.jpg'"), std::string::npos) << library_.Errors[0];
  EXPECT_TRUE(broken->Material.Texture.Failed);
  EXPECT_EQ(broken->Material.Texture.Handle, 0u);
}

TEST_F(MaterialLibraryGL, DisabledTextureIsNeitherPreparedNorShown) {
  TGLLibMaterial* gold = AddGold();
  // Set before the first Apply, so the handle staying 0 shows that no texture is made for a
  // disabled entry. Its face properties still take effect.
  gold->Material.Texture.Disabled = true;
  library_.Apply("H_Gold1");
  ExpectUntextured();
  EXPECT_EQ(gold->Material.Texture.Handle, 0u);
  ExpectFace(GL_FRONT, gold->Material.FrontProperties, "front");
  EXPECT_TRUE(library_.Errors.empty());
}

// Draws a lit square facing the viewer, filling the view, under an orthographic camera.
std::vector<std::uint8_t> DrawFacingSquare(TOffscreenGL& gl, TGLMaterialLibrary& library, const std::string& material) {
  glViewport(0, 0, gl.Width(), gl.Height());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The near and far planes lie 0.5 and 10 in front of the eye, so the square at z = -1 is inside
  // the view and fills it from edge to edge.
  glOrtho(-1, 1, -1, 1, 0.5, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  library.Apply(material);
  // A grid, so that the per-vertex sphere-map coordinates follow the true mapping closely.
  constexpr int kCells = 16;
  // Sphere mapping works from the direction eye to vertex, even under an orthographic projection,
  // so s and t vary over the square although its normal does not. The middle vertex gets s = t =
  // 0.5; the one at (1, 0, -1) gets s of about 0.69. The view thus shows only the central part of
  // the picture.
  glNormal3f(0, 0, 1);
  for (int j = 0; j < kCells; ++j) {
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= kCells; ++i) {
      const float x = -1 + 2.0f * i / kCells;
      // The upper vertex comes before the lower one, so each quad runs top left, bottom left,
      // bottom right, top right: counter-clockwise, which is front-facing by OpenGL's default.
      // Swapping the two calls would show the back.
      glVertex3f(x, -1 + 2.0f * (j + 1) / kCells, -1);
      glVertex3f(x, -1 + 2.0f * j / kCells, -1);
    }
    glEnd();
  }
  library.UnApply(material);
  // The callers index the result as four bytes a pixel, top row first.
  return gl.ReadPixels();
}

TEST_F(MaterialLibraryGL, SphereMappedPictureStandsUprightAndUnmirrored) {
  // Quadrants: top left red, top right green, bottom left blue, bottom right white.
  std::vector<std::uint8_t> picture;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool top = y < 32, left = x < 32;
      // Red is on in the top left and bottom right, green in the right half and blue in the lower
      // half, which gives the four colours named above. No two quadrants match, so a flip or a
      // quarter turn would be seen.
      const std::uint8_t r = (top && left) || (!top && !left) ? 255 : 0;
      const std::uint8_t g = !left ? 255 : 0;
      const std::uint8_t b = !top ? 255 : 0;
      picture.insert(picture.end(), {r, g, b});
    }
  AddTextured("Quadrants", EncodeJpeg(picture.data(), 64, 64, 3, 100), "quadrants.jpg");
  const std::vector<std::uint8_t> pixels = DrawFacingSquare(*gl_, library_, "Quadrants");
  ASSERT_TRUE(library_.Errors.empty()) << library_.Errors.front();

  // Sphere mapping sends a face turned up or right towards t or s above one half: the picture's
  // top or right side. The decal environment shows the picture's colours whatever the lighting.
  struct TProbe {
    int x, y;  // screen pixel, top row first
    std::uint8_t r, g, b;
  };
  // Pixels 12 and 52 lie well away from the middle of the 64-pixel view, where the quadrants meet
  // and filtering blends them. Pixel (12, 12) is at about (-0.61, 0.61), which maps to s = 0.38
  // and t = 0.62: left and upper in the picture.
  const TProbe probes[] = {{12, 12, 255, 0, 0}, {52, 12, 0, 255, 0}, {12, 52, 0, 0, 255}, {52, 52, 255, 255, 255}};
  for (const TProbe& p : probes) {
    const std::uint8_t* px = &pixels[(size_t(p.y) * kSize + size_t(p.x)) * 4];
    // The wide tolerance allows for JPEG loss and texture filtering, yet a wrong quadrant is off
    // by 255 in at least one channel.
    EXPECT_NEAR(px[0], p.r, 40) << "at " << p.x << "," << p.y;
    EXPECT_NEAR(px[1], p.g, 40) << "at " << p.x << "," << p.y;
    EXPECT_NEAR(px[2], p.b, 40) << "at " << p.x << "," << p.y;
  }
}

TEST_F(MaterialLibraryGL, FaceTurnedToTheViewerShowsTheMiddleOfTheGoldPicture) {
  AddGold();
  // The decal environment mixes the texture over the lit colour by the texture's alpha. That alpha
  // is 255 here, so the pixels can be compared with the picture directly, without working out the
  // lighting.
  const std::vector<std::uint8_t> pixels = DrawFacingSquare(*gl_, library_, "H_Gold1");
  ASSERT_TRUE(library_.Errors.empty()) << library_.Errors.front();
  TRgbImage picture;
  std::string error;
  ASSERT_TRUE(DecodeJpeg(EmbeddedResource("gold.jpg"), "gold.jpg", picture, &error)) << error;

  // The middle of the view has s = t = 1/2: the middle of the picture.
  double drawn[3] = {0, 0, 0}, expected[3] = {0, 0, 0};
  // Averages 3 x 3 pixels on both sides, so that grain in the picture or a shift of one pixel
  // matters little.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      for (int c = 0; c < 3; ++c) {
        // The screen has four bytes a pixel and its middle at (32, 32); the decoded picture has
        // three and its middle at (88, 110) of 176 x 220. Dividing each sample by 9 makes the sums
        // means.
        drawn[c] += pixels[(size_t(kSize / 2 + dy) * kSize + size_t(kSize / 2 + dx)) * 4 + size_t(c)] / 9.0;
        expected[c] += picture.Pixels[(size_t(110 + dy) * 176 + size_t(88 + dx)) * 3 + size_t(c)] / 9.0;
      }
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(drawn[c], expected[c], 25) << "channel " << c;
  // The comparison above would also pass if both averages were dark; this makes sure that
  // something bright was drawn.
  EXPECT_GT(drawn[0], 120) << "the middle is gold, not a gap";
}

}  // namespace
