// Where a framed form opens: at its designed corner when it fits the work area of its monitor,
// else moved in by the least distance, else also scaled down until it fits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Forms.h"
#include "StubPlatform.h"
#include "WorkAreaFit.h"

namespace {

// Reports one work area, wherever it is asked about.
class TWorkAreaSystem : public TStubSystem {
 public:
  TRect workArea;
  std::vector<TPoint> askedAt;
  TRect MonitorWorkArea(TPoint point) override { return askedAt.push_back(point), workArea; }
};

// The settings dialog's outline: 442 x 387 inside a frame of 8 x 34, designed at 391, 147.
struct TDialogOutline {
  TDialogOutline() {
    form.SetBounds(391, 147, 450, 421);
    form.ClientWidth = 442;
    form.ClientHeight = 387;
  }
  TForm form{nullptr};
};

std::string Shown(const TForm& f) {
  return std::to_string(f.ClientWidth) + "x" + std::to_string(f.ClientHeight) + "+" + std::to_string(f.Left) + "+" +
         std::to_string(f.Top) + " at " + std::to_string(f.PixelsPerInch) + " dpi";
}

class WorkAreaFit : public ::testing::Test {
 protected:
  WorkAreaFit() {
    SetSystem(&system);
    SetBackend(&backend);
  }
  ~WorkAreaFit() override {
    SetBackend(nullptr);
    SetSystem(nullptr);
  }
  TWorkAreaSystem system;
  TRecordingBackend backend;  // the frame: the form's own 8 x 34, scaled with the density
};

TEST_F(WorkAreaFit, TheDialogKeepsItsPlaceMovesInOrShrinksToFitItsWorkArea) {
  struct Case {
    const char* machine;
    int dpi;
    TRect workArea;
    const char* placed;  // client size + frame corner
  };
  const Case cases[] = {
      {"96 dpi, 1280x720", 96, {0, 0, 1280, 720}, "442x387+391+147 at 96 dpi"},
      {"96 dpi, a panel above", 96, {0, 30, 1024, 768}, "442x387+391+147 at 96 dpi"},
      {"96 dpi, the corner under a panel", 96, {0, 200, 1280, 1024}, "442x387+391+200 at 96 dpi"},
      {"96 dpi, a 640x480 monitor", 96, {0, 0, 640, 480}, "442x387+190+59 at 96 dpi"},
      // 884x774 in a frame of 16 x 68: 900 x 842.
      {"192 dpi, 1920x1080", 192, {0, 0, 1920, 1080}, "884x774+391+147 at 192 dpi"},
      {"192 dpi, 1280x1024: moved left", 192, {0, 0, 1280, 1024}, "884x774+380+147 at 192 dpi"},
      {"192 dpi, 1280x1024, a panel below", 192, {0, 0, 1280, 960}, "884x774+380+118 at 192 dpi"},
      // 720 high: at 164 dpi 661 + 58 = 719, at 165 665 + 58 = 723.
      {"192 dpi, 1280x720: scaled down", 192, {0, 0, 1280, 720}, "755x661+391+1 at 164 dpi"},
      {"288 dpi, 1280x720: scaled down", 288, {0, 0, 1280, 720}, "755x661+391+1 at 164 dpi"},
      // 1100 wide: at 235 dpi 1082 + 20 = 1102, at 234 1077 + 20 = 1097 (943 + 83 high).
      {"288 dpi, 1100x1200: as wide as it may be", 288, {0, 0, 1100, 1200}, "1077x943+3+147 at 234 dpi"},
      {"96 dpi, a monitor elsewhere", 96, {1920, 0, 3200, 1024}, "442x387+1920+147 at 96 dpi"},
      // 1080 high: at 247 dpi 996 + 87 = 1083, at 246 992 + 87 = 1079.
      {"960 dpi, 1920x1080", 960, {0, 0, 1920, 1080}, "1133x992+391+1 at 246 dpi"},
      // Never below a quarter of the design: then at the work area's corner, cut.
      {"96 dpi, 100x80", 96, {50, 40, 150, 120}, "111x97+50+40 at 24 dpi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    system.dpi = c.dpi;
    system.workArea = c.workArea;
    system.askedAt.clear();
    TDialogOutline dialog;
    dialog.form.Handle();  // the window is made: density and place are settled
    EXPECT_EQ(Shown(dialog.form), c.placed);
    ASSERT_EQ(system.askedAt.size(), 1u);
    EXPECT_EQ(system.askedAt[0].X, 391) << "the work area of the designed corner's monitor";
    EXPECT_EQ(system.askedAt[0].Y, 147);
  }
}

TEST_F(WorkAreaFit, TheSaversFullScreenFormAndAnUnknownWorkAreaLeaveTheFormAlone) {
  system.workArea = {0, 0, 640, 480};
  TDialogOutline saver;
  saver.form.BorderStyle = bsNone;
  saver.form.WindowState = wsMaximized;
  saver.form.FormStyle = fsStayOnTop;
  saver.form.Handle();
  EXPECT_EQ(Shown(saver.form), "442x387+391+147 at 96 dpi");
  system.workArea = {};
  system.dpi = 192;
  TDialogOutline unknown;
  unknown.form.Handle();
  EXPECT_EQ(Shown(unknown.form), "884x774+391+147 at 192 dpi");
}

TEST(WorkAreaPlacement, AnOuterRectangleMovesTheLeastDistanceIntoTheWorkArea) {
  struct Case {
    TRect outer;
    int x, y;
  };
  const TRect area{100, 50, 1100, 850};  // 1000 x 800
  const Case cases[] = {
      {{200, 100, 600, 400}, 200, 100},    // inside: stays
      {{0, 0, 400, 300}, 100, 50},         // above and left
      {{900, 700, 1300, 1000}, 700, 550},  // below and right
      {{0, 100, 1200, 400}, 100, 100},     // wider than the area: its left edge
      {{300, 900, 500, 1000}, 300, 750},   // below only
  };
  for (const Case& c : cases) {
    const TPoint p = PlacedWithin(c.outer, area);
    EXPECT_EQ(p.X, c.x) << c.outer.Left << "," << c.outer.Top;
    EXPECT_EQ(p.Y, c.y) << c.outer.Left << "," << c.outer.Top;
  }
  const TPoint unknown = PlacedWithin({-500, -400, 0, 0}, {});
  EXPECT_EQ(unknown.X, -500);
  EXPECT_EQ(unknown.Y, -400);
}

}  // namespace
