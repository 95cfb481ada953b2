// What a person sees of the clock: sky, gold, depth order, the title and the view's size.
#include <GL/gl.h>

#include "ClockPicture.h"

namespace {

constexpr int kWidth = 640, kHeight = 400;

using ClockPicture = ClockPictureTest;

TEST_F(ClockPicture, SkyStaysBehindEverythingHoweverFarTheCameraIs) {
  TOffscreenClock clock(kWidth, kHeight, {10, 10, 30, 0});
  ASSERT_EQ(clock.Error(), "");
  clock.StepAt(0);  // the sun at 50 degrees
  for (float scale : {1.0f, 100.0f}) {
    clock.Form().Camera->ScaleTargetDistance(scale);  // 7, then 700 units away
    clock.Render();
    const TSnapshot s = clock.Read();
    for (auto [x, y] : {std::pair{2, 2}, {kWidth - 3, 2}, {2, kHeight - 3}, {kWidth - 3, kHeight - 3}})
      EXPECT_TRUE(PixelAt(s, x, y).SkyBlue()) << "scale " << scale << " at " << x << "," << y;
  }
}

TEST_F(ClockPicture, HandsAreGoldAndAMisnamedMaterialIsGrey) {
  TOffscreenClock clock(kWidth, kHeight, {0, 0, 0, 0});  // all hands at twelve
  ASSERT_EQ(clock.Error(), "");
  TForm1& form = clock.Form();
  clock.StepAt(0);
  FaceTheCamera(form);
  form.ss->SetRollAngle(-90);  // seconds hand to three, out of the others' way
  form.mm->SetRollAngle(0);
  form.hh->SetRollAngle(0);
  clock.Render();
  const TPixelPos onHourHand = ProjectFromFront(form, kWidth, kHeight, 0, 0.6, -0.02);
  EXPECT_TRUE(PixelAt(clock.Read(), onHourHand.X, onHourHand.Y).Gold());

  // A name that differs only in case is not found: plain grey, untextured.
  static_cast<TGLSceneObject*>(form.Scene.Scene.FindSceneObject("GLCube3"))->Material.LibMaterialName = "h_gold1";
  static_cast<TGLSceneObject*>(form.Scene.Scene.FindSceneObject("GLCube2"))->Material.LibMaterialName = "Nothing";
  clock.Render();
  const TPixel grey = PixelAt(clock.Read(), onHourHand.X, onHourHand.Y);
  EXPECT_TRUE(grey.Grey()) << grey.R << "," << grey.G << "," << grey.B;
}

TEST_F(ClockPicture, TitleLiesInFrontOfAHandBelowTheAxle) {
  TOffscreenClock clock(kWidth, kHeight, {0, 0, 0, 0});
  ASSERT_EQ(clock.Error(), "");
  TForm1& form = clock.Form();
  clock.StepAt(0);
  FaceTheCamera(form);
  form.Text1->Text = "XXXXXXX";  // the middle X crosses at the axle line
  form.hh->SetRollAngle(180);  // the hour hand points down through the title
  form.ss->SetRollAngle(-90);
  form.mm->SetRollAngle(90);
  static_cast<TGLSceneObject*>(form.Scene.Scene.FindSceneObject("GLCube3"))->Material.LibMaterialName = "grey";
  clock.Render();
  // On the title's middle line, just where the hand passes: the gold title covers the grey hand.
  const TPixelPos overlap = ProjectFromFront(form, kWidth, kHeight, 0, -0.5, 0.15);
  const TPixel p = PixelAt(clock.Read(), overlap.X, overlap.Y);
  EXPECT_FALSE(p.Grey()) << p.R << "," << p.G << "," << p.B;
  // Just below the title the hand shows grey again.
  const TPixelPos below = ProjectFromFront(form, kWidth, kHeight, 0, -0.75, -0.03);
  EXPECT_TRUE(PixelAt(clock.Read(), below.X, below.Y).Grey());
}

TEST_F(ClockPicture, AnEmptyTitleDrawsNothing) {
  TOffscreenClock clock(kWidth, kHeight, {0, 0, 0, 0});
  ASSERT_EQ(clock.Error(), "");
  TForm1& form = clock.Form();
  clock.StepAt(0);
  FaceTheCamera(form);
  form.Text1->Text = "";
  clock.Render();
  const TSnapshot s = clock.Read();
  // Left and right of the axle line, where the title's letters would be, only sky shows.
  for (double x : {-0.5, -0.3, 0.3, 0.5}) {
    const TPixelPos p = ProjectFromFront(form, kWidth, kHeight, x, -0.5, 0.15);
    EXPECT_TRUE(PixelAt(s, p.X, p.Y).SkyBlue()) << x;
  }
}

// The clock posed square to the camera with the hands apart, drawn and read.
TSnapshot PosedPicture(TOffscreenClock& clock) {
  TForm1& form = clock.Form();
  clock.StepAt(0);
  FaceTheCamera(form);
  form.ss->SetRollAngle(-90);
  form.mm->SetRollAngle(0);
  form.hh->SetRollAngle(150);
  clock.Render();
  return clock.Read();
}

// How many pixels of the part of a picture at left, top differ from another picture by more than
// a little in any channel.
int DifferingPixels(const TSnapshot& whole, int left, int top, const TSnapshot& part) {
  int differing = 0;
  for (int y = 0; y < part.Height; ++y)
    for (int x = 0; x < part.Width; ++x) {
      const TPixel a = PixelAt(whole, left + x, top + y), b = PixelAt(part, x, y);
      if (std::abs(a.R - b.R) > 8 || std::abs(a.G - b.G) > 8 || std::abs(a.B - b.B) > 8) ++differing;
    }
  return differing;
}

// A window over two monitors of different sizes (800x400 and, right of it, 400x300 lower down)
// shows on each monitor the clock a window of that monitor's size would show; what lies on no
// monitor is not sky.
TEST_F(ClockPicture, OverTwoMonitorsEachShowsTheClockOfItsOwnSize) {
  TSnapshot picture;
  {
    TOffscreenClock both(1200, 400, {0, 0, 0, 0}, {{0, 0, 800, 400}, {800, 100, 1200, 400}});
    ASSERT_EQ(both.Error(), "");
    picture = PosedPicture(both);
  }
  struct Monitor {
    int left, top, width, height;
  };
  for (const Monitor& m : {Monitor{0, 0, 800, 400}, Monitor{800, 100, 400, 300}}) {
    SCOPED_TRACE("the monitor at " + std::to_string(m.left) + "," + std::to_string(m.top));
    TOffscreenClock alone(m.width, m.height, {0, 0, 0, 0});
    ASSERT_EQ(alone.Error(), "");
    EXPECT_LT(DifferingPixels(picture, m.left, m.top, PosedPicture(alone)), m.width * m.height / 1000);
  }
  const TPixel offMonitors = PixelAt(picture, 1000, 50);
  EXPECT_FALSE(offMonitors.SkyBlue()) << offMonitors.R << "," << offMonitors.G << "," << offMonitors.B;
}

// Mirrored monitors of two sizes (800x400 and 640x450, both at 0,0) show one clock: in the part
// both show, the clock a window of that part's size would show; the sky goes on across the rest
// of each.
TEST_F(ClockPicture, MirroredMonitorsOfTwoSizesShowOneClockInThePartBothShow) {
  TSnapshot picture;
  {
    TOffscreenClock mirrored(800, 450, {0, 0, 0, 0}, {{0, 0, 800, 400}, {0, 0, 640, 450}});
    ASSERT_EQ(mirrored.Error(), "");
    picture = PosedPicture(mirrored);
  }
  TOffscreenClock common(640, 400, {0, 0, 0, 0});
  ASSERT_EQ(common.Error(), "");
  EXPECT_LT(DifferingPixels(picture, 0, 0, PosedPicture(common)), 640 * 400 / 1000);
  for (auto [x, y] : {std::pair{797, 2}, {797, 200}, {2, 447}, {400, 447}}) {
    const TPixel p = PixelAt(picture, x, y);
    EXPECT_TRUE(p.SkyBlue()) << "at " << x << "," << y << ": " << p.R << "," << p.G << "," << p.B;
  }
}

// Monitors that partly overlap: the first (600x400 at 0,0) shows its whole clock, the overlap
// included; the second shows a clock of its own in the largest part left to it, beside or below.
TEST_F(ClockPicture, OverlappingMonitorsShowAWholeClockEachTheFirstWinningTheOverlap) {
  struct Part {
    int left, top, width, height;
  };
  struct Layout {
    const char* name;
    int width, height;
    TRect second;
    Part secondsPicture;
  };
  const Layout layouts[] = {
      {"the second half over it", 900, 400, {300, 0, 900, 400}, {600, 0, 300, 400}},
      {"the second over its lower right", 700, 650, {100, 250, 700, 650}, {100, 400, 600, 250}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    TSnapshot picture;
    {
      TOffscreenClock overlapping(layout.width, layout.height, {0, 0, 0, 0}, {{0, 0, 600, 400}, layout.second});
      ASSERT_EQ(overlapping.Error(), "");
      picture = PosedPicture(overlapping);
    }
    for (const Part& part : {Part{0, 0, 600, 400}, layout.secondsPicture}) {
      SCOPED_TRACE("the part at " + std::to_string(part.left) + "," + std::to_string(part.top));
      TOffscreenClock alone(part.width, part.height, {0, 0, 0, 0});
      ASSERT_EQ(alone.Error(), "");
      EXPECT_LT(DifferingPixels(picture, part.left, part.top, PosedPicture(alone)), part.width * part.height / 1000);
    }
  }
}

TEST_F(ClockPicture, AViewOfZeroSizeDrawsNothing) {
  TOffscreenClock clock(kWidth, kHeight, {0, 0, 0, 0});
  ASSERT_EQ(clock.Error(), "");
  clock.StepAt(0);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  for (auto [w, h] : {std::pair{0, kHeight}, {kWidth, 0}, {0, 0}}) clock.Form().GLSceneViewer1->OnRender(w, h);
  const TSnapshot s = clock.Read();
  const TPixel centre = PixelAt(s, kWidth / 2, kHeight / 2);
  EXPECT_EQ(centre.R, 255);
  EXPECT_EQ(centre.G, 0);
}

}  // namespace

namespace {

// Odd titles draw, without a GL error, where the title is: compared with the same frame without
// a title, the band of the title changes where there is ink and stays as it was where there is none.
TEST_F(ClockPicture, OddTitlesDrawWithoutFault) {
  constexpr int kW = 320, kH = 200;
  TOffscreenClock clock(kW, kH, {0, 0, 0, 0});
  ASSERT_EQ(clock.Error(), "");
  TForm1& form = clock.Form();
  clock.StepAt(0);
  FaceTheCamera(form);
  auto drawTitle = [&](const std::string& title) {
    form.Text1->Text = title;
    clock.Render();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << title.substr(0, 20);
    return clock.Read();
  };
  const TSnapshot untitled = drawTitle("");
  // The title's band: its capitals are 0.15 high round y = -0.5, on its front face at z = 0.15.
  const int top = ProjectFromFront(form, kW, kH, 0, -0.42, 0.15).Y;
  const int bottom = ProjectFromFront(form, kW, kH, 0, -0.58, 0.15).Y;
  ASSERT_LT(top, bottom);
  auto changed = [&](const TSnapshot& s, int x) {
    for (int y = top; y <= bottom; ++y) {
      const TPixel a = PixelAt(s, x, y), b = PixelAt(untitled, x, y);
      if (std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B) > 30) return true;
    }
    return false;
  };

  struct TCase {
    std::string title;
    bool ink;
  };
  const TCase cases[] = {
      {std::string(10000, 'W'), true},
      {"      ", false},
      {"tab\tand\nline break\r", true},
      {"bad \xff\xfe UTF-8 \xc3", true},
      {"\xef\xbb\xbf\xe2\x80\x8b zero width", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.title.substr(0, 20));
    const TSnapshot s = drawTitle(c.title);
    int columns = 0;
    for (int x = 0; x < kW; ++x) columns += changed(s, x);
    if (c.ink) {
      EXPECT_GT(columns, 10);
    } else {
      EXPECT_EQ(columns, 0);
    }
    // Nothing but the title's band changes.
    EXPECT_TRUE(PixelAt(s, 3, 3).SkyBlue());
    EXPECT_TRUE(PixelAt(s, kW - 4, kH - 4).SkyBlue());
  }
  // Ten thousand letters reach past both sides of the picture.
  const TSnapshot wide = drawTitle(std::string(10000, 'W'));
  EXPECT_TRUE(changed(wide, 0));
  EXPECT_TRUE(changed(wide, kW - 1));
}

// The hour hand turned to two o'clock against the sky: along each row through its upper edge the
// sky gives way to gold. With samples a pixel the edge pixels mix the two; without, each pixel is
// one or the other.
TEST_F(ClockPicture, SamplesBlendAGoldEdgeIntoTheSky) {
  struct TCase {
    int samples;
    bool blends;
  };
  for (const TCase c : {TCase{0, false}, TCase{4, true}}) {
    SCOPED_TRACE("samples " + std::to_string(c.samples));
    TOffscreenClock clock(kWidth, kHeight, {0, 0, 0, 0}, {}, c.samples);
    ASSERT_EQ(clock.Error(), "");
    TForm1& form = clock.Form();
    clock.StepAt(0);
    FaceTheCamera(form);
    form.hh->SetRollAngle(-60);  // two o'clock: a long edge at a slant
    form.mm->SetRollAngle(90);   // the others at nine, out of the way
    form.ss->SetRollAngle(90);
    clock.Render();
    const TSnapshot s = clock.Read();
    // From points on the hand's middle line, well clear of the axle and the tip, walk left across
    // its upper edge: past the gold, the first pixel is sky or a mix of the two.
    int rows = 0, blendedRows = 0, lastRow = -1;
    for (double along = 0.35; along <= 0.8; along += 0.002) {
      const TPixelPos p = ProjectFromFront(form, kWidth, kHeight, along * 0.866, along * 0.5, 0);
      if (p.Y == lastRow) continue;
      lastRow = p.Y;
      ASSERT_TRUE(PixelAt(s, p.X, p.Y).Gold()) << p.X << "," << p.Y;
      int x = p.X;
      while (x > 0 && PixelAt(s, x, p.Y).Gold()) --x;
      ++rows;
      if (!PixelAt(s, x, p.Y).SkyBlue()) ++blendedRows;
    }
    ASSERT_GE(rows, 15);
    if (c.blends) EXPECT_GT(blendedRows, rows / 3) << blendedRows << " of " << rows;
    else EXPECT_EQ(blendedRows, 0) << rows << " rows";
  }
}

}  // namespace
