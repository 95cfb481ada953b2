// Extruded text: layout, shared glyph sets, UTF-8, missing fonts and drawing through GL.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>

#include "AllocationCounter.h"
#include "FontMatch.h"
#include "Fonts.h"
#include "GlyphCache.h"
#include "OffscreenGL.h"
#include "RenderContext.h"
#include "SpaceText.h"
#include "TestEnvironment.h"


namespace {

const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class SpaceText : public ::testing::Test {
 protected:
  void SetUp() override { InstallFontMatcher(); }
  void TearDown() override { SetFontMatcher({}); }

  TPrivateHome home;  // fontconfig reads, and may write, caches and settings under it

  // A text as the clock's numerals and title set it up.
  static std::unique_ptr<TGLSpaceText> MakeText(const std::string& text, const std::string& font = "DejaVu Sans",
                                                TFontStyles style = 0, float extrusion = 0.05f, float height = 0,
                                                THAlignment horz = haLeft, TVAlignment vert = vaBaseLine) {
    auto t = std::make_unique<TGLSpaceText>();
    t->Text = text;
    t->Font.Name = font;
    t->Font.Style = style;
    t->Extrusion = extrusion;
    t->TextHeight = height;
    t->Adjust.Horz = horz;
    t->Adjust.Vert = vert;
    return t;
  }

  TTextLayout Layout(const std::string& text, float height = 0, THAlignment horz = haLeft,
                     TVAlignment vert = vaBaseLine) {
    return LayoutSpaceText(*MakeText(text, "DejaVu Sans", 0, 0.05f, height, horz, vert), cache);
  }

  TGlyphCache cache;
};

TEST_F(SpaceText, AlignmentPlacesTheLetteringAroundTheOrigin) {
  for (float height : {0.0f, 0.4f}) {
    SCOPED_TRACE(height);
    // "Hg" reaches both above and below the baseline.
    const TTextLayout base = Layout("Hg", height);
    ASSERT_TRUE(base.HasInk);
    const double s = base.Scale, width = base.Width * s;
    EXPECT_NEAR(base.InkMax.Y, base.Top * s, 1e-6);
    EXPECT_NEAR(base.InkMin.Y, base.Bottom * s, 1e-6);
    EXPECT_GT(base.InkMin.X, 0);  // the left side bearing
    EXPECT_LT(base.InkMax.X, width);

    struct Case {
      THAlignment horz;
      TVAlignment vert;
      double dx;  // the ink box's move from haLeft/vaBaseLine, in the object's units
      double dy;
    };
    const double top = base.InkMax.Y, bottom = base.InkMin.Y;
    const Case cases[] = {
        {haLeft, vaBaseLine, 0, 0},
        {haCenter, vaCenter, -width / 2, -(top + bottom) / 2},
        {haRight, vaTop, -width, -top},
        {haLeft, vaBottom, 0, -bottom},
        {haCenter, vaBaseLine, -width / 2, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "horz " << c.horz << " vert " << c.vert);
      const TTextLayout moved = Layout("Hg", height, c.horz, c.vert);
      EXPECT_NEAR(moved.InkMin.X, base.InkMin.X + c.dx, 1e-6);
      EXPECT_NEAR(moved.InkMax.X, base.InkMax.X + c.dx, 1e-6);
      EXPECT_NEAR(moved.InkMin.Y, base.InkMin.Y + c.dy, 1e-6);
      EXPECT_NEAR(moved.InkMax.Y, base.InkMax.Y + c.dy, 1e-6);
    }
    // Centred both ways: the ink box straddles the origin evenly up and down.
    const TTextLayout centred = Layout("Hg", height, haCenter, vaCenter);
    EXPECT_NEAR(centred.InkMin.Y, -centred.InkMax.Y, 1e-6);
  }
}

TEST_F(SpaceText, TextHeightScalesTheTallestGlyphButNotTheDepth) {
  const TTextLayout natural = Layout("12");
  const TTextLayout scaled = Layout("12", 0.4f);
  EXPECT_FLOAT_EQ(natural.Scale, 1);
  EXPECT_NEAR(natural.InkMax.Y, 1520.0 / 2048, 1e-6);  // DejaVu Sans's digit height in font units
  EXPECT_NEAR(scaled.InkMax.Y, 0.4, 1e-6);
  // The top of the tallest glyph sets the scale, whatever reaches below the baseline: "H" is
  // 1493 units high and "g" reaches 426 below, in DejaVu Sans's 2048 to the em.
  for (const char* text : {"Hg", "gH", "H"}) {
    const TTextLayout layout = Layout(text, 0.4f);
    EXPECT_NEAR(layout.InkMax.Y, 0.4, 1e-6) << text;
    EXPECT_NEAR(layout.Scale, 0.4 / (1493.0 / 2048), 1e-5) << text;
  }
  EXPECT_NEAR(Layout("Hg", 0.4f).InkMin.Y, -426.0 / 1493 * 0.4, 1e-5);
  const double ratio = 0.4 / natural.InkMax.Y;
  EXPECT_NEAR(scaled.InkMax.X - scaled.InkMin.X, (natural.InkMax.X - natural.InkMin.X) * ratio, 1e-5);
  EXPECT_FLOAT_EQ(scaled.InkMin.Z, -0.05f);
  EXPECT_FLOAT_EQ(scaled.InkMax.Z, 0);
}

TEST_F(SpaceText, GlyphsFollowOneAnotherByTheirAdvances) {
  // DejaVu Sans's advances in its 2048 units to the em: every digit 1303, the space 651.
  const TTextLayout whole = Layout("1 2");
  ASSERT_EQ(whole.Glyphs.size(), 3u);
  EXPECT_FLOAT_EQ(whole.Glyphs[0].X, 0);
  EXPECT_FLOAT_EQ(whole.Glyphs[1].X, 1303.0f / 2048);
  EXPECT_FLOAT_EQ(whole.Glyphs[2].X, 1954.0f / 2048);
  EXPECT_FLOAT_EQ(whole.Width, 3257.0f / 2048);
  // haRight puts the end of the last advance on the origin.
  EXPECT_NEAR(Layout("1 2", 0, haRight).ShiftX, -3257.0 / 2048, 1e-6);
}

TEST_F(SpaceText, BlankAndEmptyTextsDrawNothing) {
  const TTextLayout empty = Layout("", 0.4f, haCenter, vaCenter);
  EXPECT_EQ(empty.Set, nullptr);
  EXPECT_TRUE(empty.Glyphs.empty());
  EXPECT_FALSE(empty.HasInk);
  EXPECT_EQ(cache.SetCount(), 0u);

  // Spaces have advances but no ink: no top to scale by, so no scaling at all.
  const TTextLayout blank = Layout("   ", 0.4f, haCenter, vaCenter);
  EXPECT_FALSE(blank.HasInk);
  EXPECT_GT(blank.Width, 0.5f);
  EXPECT_FLOAT_EQ(blank.Scale, 1);
  EXPECT_TRUE(cache.Errors().empty());
}

TEST_F(SpaceText, TextsOfOneFontStyleAndDepthShareOneGlyphSet) {
  // The clock's fourteen numerals.
  std::vector<std::unique_ptr<TGLSpaceText>> numerals;
  for (const char* text : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "0", "1", "1", "12"})
    numerals.push_back(MakeText(text, "Jokerman", fsBold, 0.05f, 0.4f, haCenter, vaCenter));
  TGlyphSet* numeralSet = nullptr;
  for (const auto& numeral : numerals) {
    const TTextLayout layout = LayoutSpaceText(*numeral, cache);
    ASSERT_NE(layout.Set, nullptr);
    if (!numeralSet) numeralSet = layout.Set;
    EXPECT_EQ(layout.Set, numeralSet);
    EXPECT_TRUE(layout.HasInk);  // a substitute where Jokerman is not installed
  }
  EXPECT_EQ(cache.SetCount(), 1u);
  EXPECT_EQ(numeralSet->GlyphCount(), 10u);  // only the characters used are built

  const auto title = MakeText("Zindle", "Arial", 0, 0.05f, 0.15f, haCenter, vaCenter);
  TGlyphSet* titleSet = LayoutSpaceText(*title, cache).Set;
  EXPECT_NE(titleSet, numeralSet);
  EXPECT_EQ(titleSet->GlyphCount(), 6u);
  const auto deeper = MakeText("12", "Jokerman", fsBold, 0.1f, 0.4f);
  TGlyphSet* deeperSet = LayoutSpaceText(*deeper, cache).Set;
  EXPECT_NE(deeperSet, numeralSet);
  EXPECT_NE(deeperSet, titleSet);
  EXPECT_EQ(cache.SetCount(), 3u);
  EXPECT_EQ(LayoutSpaceText(*MakeText("21", "Jokerman", fsBold, 0.05f), cache).Set, numeralSet);
  EXPECT_EQ(cache.SetCount(), 3u);
  EXPECT_TRUE(cache.Errors().empty());
}

TEST_F(SpaceText, DecodesUtf8AndReplacesMalformedBytes) {
  struct Case {
    const char* bytes;
    std::u32string codes;
  };
  const Case cases[] = {
      {"A1", U"A1"},
      {"\xC3\xA9\xE2\x82\xAC", U"\u00E9\u20AC"},          // é €
      {"\xF0\x9F\x98\x80", U"\U0001F600"},                // four bytes
      {"\xFF" "A", U"\uFFFDA"},                           // a byte that opens nothing
      {"\x80", U"\uFFFD"},                                // a lone continuation byte
      {"A\xE2\x82", U"A\uFFFD\uFFFD"},                    // cut short at the end
      {"\xE2(A", U"\uFFFD(A"},                            // cut short by an ASCII byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong "/"
      {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},            // overlong, three bytes
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.codes) << c.bytes;
}

TEST_F(SpaceText, LaysOutAccentsSymbolsAndMalformedText) {
  const TTextLayout accents = Layout("\xC3\xA9\xE2\x82\xAC", 0.4f);
  ASSERT_EQ(accents.Glyphs.size(), 2u);
  EXPECT_EQ(accents.Glyphs[0].Glyph->Index, accents.Set->GlyphIndex(U'\u00E9'));
  EXPECT_EQ(accents.Glyphs[1].Glyph->Index, accents.Set->GlyphIndex(U'\u20AC'));
  EXPECT_TRUE(accents.Glyphs[0].Glyph->HasInk());
  EXPECT_TRUE(accents.Glyphs[1].Glyph->HasInk());

  const TTextLayout broken = Layout(std::string("1\xFF\xC3\0\xE2\x82", 6), 0.4f);
  // "1", U+FFFD, U+FFFD (cut short by the NUL), U+0000, then U+FFFD twice for the cut end.
  EXPECT_EQ(broken.Glyphs.size(), 6u);
  EXPECT_TRUE(broken.HasInk);
  EXPECT_TRUE(cache.Errors().empty());
}

TEST_F(SpaceText, WithoutAnyFontNothingIsLaidOutAndOneMessageIsKept) {
  SetFontMatcher({});
  EXPECT_TRUE(MatchFont("Jokerman", true, false).File.empty());
  const auto numeral = MakeText("12", "Jokerman", fsBold, 0.05f, 0.4f, haCenter, vaCenter);
  for (int i = 0; i < 3; ++i) {
    const TTextLayout layout = LayoutSpaceText(*numeral, cache);
    EXPECT_EQ(layout.Set, nullptr);
    EXPECT_FALSE(layout.HasInk);
  }
  ASSERT_EQ(cache.Errors().size(), 1u);
  EXPECT_NE(cache.Errors()[0].find("no font found for \"Jokerman\""), std::string::npos) << cache.Errors()[0];
}

TEST_F(SpaceText, BrokenOrMissingFontFilesAreReportedOnce) {
  TTempDir dir;
  const std::string garbage = (dir.Path() / "garbage.ttf").string();
  std::ofstream(garbage) << "this is not a font";
  const std::string missing = (dir.Path() / "missing.ttf").string();
  for (const std::string& file : {garbage, missing, dir.Path().string()}) {
    SCOPED_TRACE(file);
    SetFontMatcher([&file](const std::string&, bool, bool) { return TFontFace{file}; });
    TGlyphCache fresh;
    const auto text = MakeText("12", "Anything");
    EXPECT_EQ(LayoutSpaceText(*text, fresh).Set, nullptr);
    EXPECT_EQ(LayoutSpaceText(*text, fresh).Set, nullptr);
    ASSERT_EQ(fresh.Errors().size(), 1u);
    EXPECT_NE(fresh.Errors()[0].find("cannot read font file \"" + file + "\""), std::string::npos)
        << fresh.Errors()[0];
  }
}

// Drawing needs a GL context: an orthographic view 4 units wide, 2 high, 100 pixels a unit.
class SpaceTextDrawing : public SpaceText {
 protected:
  void SetUp() override {
    SpaceText::SetUp();
    std::string error;
    gl = TOffscreenGL::Create(400, 200, &error);
    ASSERT_NE(gl, nullptr) << error;
    rc.glyphs = &cache;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
  }
  void TearDown() override {
    if (gl) cache.Release();
    SpaceText::TearDown();
  }

  std::vector<std::uint8_t> Draw(TGLSpaceText& text) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
    text.BuildAndRender(rc);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return gl->ReadPixels();
  }
  // Whether the pixel at scene point (x, y) is lit.
  bool Lit(const std::vector<std::uint8_t>& pixels, double x, double y) const {
    const int px = int((x + 2) * 100), py = int((1 - y) * 100);
    return pixels[(size_t(py) * 400 + size_t(px)) * 4] > 128;
  }

  std::unique_ptr<TOffscreenGL> gl;
  TRenderContext rc;
};

TEST_F(SpaceTextDrawing, DrawsTheLetteringInsideItsInkBoxWithHolesOpen) {
  const auto text = MakeText("0", "DejaVu Sans", 0, 0.2f, 1.6f, haCenter, vaCenter);
  const TTextLayout layout = LayoutSpaceText(*text, cache);
  const auto pixels = Draw(*text);
  int lit = 0, outside = 0;
  for (int py = 0; py < 200; ++py)
    for (int px = 0; px < 400; ++px) {
      if (pixels[(size_t(py) * 400 + size_t(px)) * 4] <= 128) continue;
      ++lit;
      const double x = px / 100.0 - 2 + 0.005, y = 1 - py / 100.0 - 0.005;
      if (x < layout.InkMin.X - 0.01 || x > layout.InkMax.X + 0.01 || y < layout.InkMin.Y - 0.01 ||
          y > layout.InkMax.Y + 0.01)
        ++outside;
    }
  EXPECT_GT(lit, 2000);
  EXPECT_EQ(outside, 0);
  EXPECT_FALSE(Lit(pixels, 0, 0));                          // the hole of the "0"
  EXPECT_TRUE(Lit(pixels, layout.InkMin.X + 0.05, 0));      // its ring, left
  EXPECT_TRUE(Lit(pixels, layout.InkMax.X - 0.05, 0));      // and right
  EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));                  // restored as it was
}

TEST_F(SpaceTextDrawing, EmptyTextAndMissingFontDrawNothing) {
  const auto empty = MakeText("", "DejaVu Sans", 0, 0.2f, 1.6f, haCenter, vaCenter);
  const auto pixels = Draw(*empty);
  EXPECT_FALSE(Lit(pixels, 0, 0));
  SetFontMatcher({});
  const auto unfound = MakeText("0", "Jokerman", fsBold, 0.2f, 1.6f, haCenter, vaCenter);
  const auto nothing = Draw(*unfound);
  for (size_t i = 0; i < nothing.size(); i += 4) ASSERT_EQ(nothing[i], 0) << i;
  EXPECT_EQ(cache.Errors().size(), 1u);
}

TEST_F(SpaceTextDrawing, ReleaseDeletesTheListsAndTheNextDrawCompilesThemAgain) {
  const auto text = MakeText("8", "DejaVu Sans", 0, 0.2f, 1.6f, haCenter, vaCenter);
  const auto before = Draw(*text);
  const TTextLayout layout = LayoutSpaceText(*text, cache);
  TGlyph& eight = *layout.Glyphs.at(0).Glyph;
  const unsigned list = eight.List;
  ASSERT_NE(list, 0u);
  EXPECT_TRUE(glIsList(list));
  cache.Release();
  EXPECT_EQ(eight.List, 0u);
  EXPECT_FALSE(glIsList(list));
  const auto after = Draw(*text);
  EXPECT_NE(eight.List, 0u);
  EXPECT_EQ(after, before);
}

TEST_F(SpaceTextDrawing, ChangingTheTextShowsAtTheNextDraw) {
  const auto text = MakeText("1", "DejaVu Sans", 0, 0.2f, 1.6f, haCenter, vaCenter);
  const auto one = Draw(*text);
  EXPECT_TRUE(Lit(one, 0, 0));  // the stem of the "1"
  text->Text = "0";
  EXPECT_FALSE(Lit(Draw(*text), 0, 0));
  text->Text = "";
  EXPECT_FALSE(Lit(Draw(*text), 0.4, 0));
}

// Seen edge-on from the side, the lettering is as deep as its extrusion, however much its text
// height scales it.
TEST_F(SpaceTextDrawing, DepthIsTheExtrusionWhateverTheTextHeight) {
  for (float height : {0.0f, 1.6f}) {
    const auto text = MakeText("1", "DejaVu Sans", 0, 0.2f, height, haCenter, vaCenter);
    glLoadIdentity();
    glRotatef(90, 0, 1, 0);  // the text's +Z, its front, now faces +X
    const auto pixels = Draw(*text);
    glLoadIdentity();
    int first = 400, last = -1;
    for (int py = 0; py < 200; ++py)
      for (int px = 0; px < 400; ++px)
        if (pixels[(size_t(py) * 400 + size_t(px)) * 4] > 128) first = std::min(first, px), last = std::max(last, px);
    ASSERT_GE(last, first) << "nothing drawn at height " << height;
    EXPECT_NEAR(last - first + 1, 20, 2) << "height " << height;  // 0.2 units at 100 pixels a unit
  }
}

// Seen from behind, the back face shows the lettering (mirrored), not just its walls.
TEST_F(SpaceTextDrawing, BackFaceShowsFromBehind) {
  const auto text = MakeText("8", "DejaVu Sans", 0, 0.2f, 1.6f, haCenter, vaCenter);
  auto litPixels = [](const std::vector<std::uint8_t>& pixels) {
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] > 128;
    return lit;
  };
  const int front = litPixels(Draw(*text));
  glLoadIdentity();
  glRotatef(180, 0, 1, 0);
  const int back = litPixels(Draw(*text));
  glLoadIdentity();
  EXPECT_GT(front, 2000);
  EXPECT_NEAR(back, front, front / 20);
}

// The glyphs' normals point out of the lettering: a light from the viewer's side lights the
// front face fully, as OpenGL's default light and material give it (0.2 x 0.2 + 0.8 = 0.84).
TEST_F(SpaceTextDrawing, FrontFaceIsLitByALightInFrontOfIt) {
  const auto text = MakeText("8", "DejaVu Sans", 0, 0.2f, 1.6f, haCenter, vaCenter);
  const TTextLayout layout = LayoutSpaceText(*text, cache);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);  // white, from +Z towards -Z
  const auto pixels = Draw(*text);
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHTING);
  // The left of the "8"'s lower bowl: surely ink.
  const int px = int((layout.InkMin.X + 0.06 + 2) * 100), py = int((1 - layout.InkMin.Y * 0.5) * 100);
  const std::uint8_t* p = &pixels[(size_t(py) * 400 + size_t(px)) * 4];
  EXPECT_NEAR(p[0], 214, 3);
  EXPECT_NEAR(p[1], 214, 3);
}

// A change of the font, style, depth, text height or either alignment shows at the next draw just as a
// new text with those settings draws.
TEST_F(SpaceTextDrawing, SettingsChangedAfterADrawShowAtTheNextOne) {
  struct TCase {
    const char* what;
    std::function<void(TGLSpaceText&)> change;
  };
  const TCase cases[] = {
      {"font", [](TGLSpaceText& t) { t.Font.Name = "Liberation Serif"; }},
      {"style", [](TGLSpaceText& t) { t.Font.Style = fsBold; }},
      {"extrusion", [](TGLSpaceText& t) { t.Extrusion = 0.6f; }},
      {"text height", [](TGLSpaceText& t) { t.TextHeight = 1.0f; }},
      {"horizontal alignment", [](TGLSpaceText& t) { t.Adjust.Horz = haLeft; }},
      {"vertical alignment", [](TGLSpaceText& t) { t.Adjust.Vert = vaBaseLine; }},
  };
  glLoadIdentity();
  glRotatef(35, 0, 1, 0);  // the walls show too, and with them the depth
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto text = MakeText("R5", "DejaVu Sans", 0, 0.2f, 1.2f, haCenter, vaCenter);
    const auto before = Draw(*text);
    c.change(*text);
    const auto after = Draw(*text);
    auto fresh = MakeText("R5", "DejaVu Sans", 0, 0.2f, 1.2f, haCenter, vaCenter);
    c.change(*fresh);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after == Draw(*fresh));
  }
  glLoadIdentity();
}

TEST_F(SpaceTextDrawing, LeavesNormalizeOnWhenItWasOn) {
  const auto text = MakeText("1", "DejaVu Sans", 0, 0.2f, 1.6f, haCenter, vaCenter);
  glEnable(GL_NORMALIZE);
  Draw(*text);
  EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
  glDisable(GL_NORMALIZE);
}

#ifdef ZC_COUNT_ALLOCATIONS
TEST_F(SpaceTextDrawing, SteadyDrawingAllocatesNothing) {
  const auto text = MakeText("12", "Jokerman", fsBold, 0.05f, 0.4f, haCenter, vaCenter);
  Draw(*text);  // lays out and compiles
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const long allocations = AllocationsDuring([&] {
    for (int frame = 0; frame < 10; ++frame) text->BuildAndRender(rc);
  });
  glFinish();
  EXPECT_EQ(allocations, 0);
}
#endif

}  // namespace
