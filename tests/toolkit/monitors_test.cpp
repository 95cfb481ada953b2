// Which monitors a full-screen form covers, and the view it shows on each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Monitors.h"
#include "StubPlatform.h"

namespace {

std::string Shown(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}
std::string Shown(const std::vector<TRect>& rects) {
  std::string text;
  for (const TRect& r : rects) text += (text.empty() ? "" : " ") + Shown(r);
  return text;
}

class MonitorsTest : public ::testing::Test {
 protected:
  MonitorsTest() { SetSystem(&system); }
  ~MonitorsTest() override { SetSystem(nullptr); }

  // A form placed where FullScreenRect says, as a backend would.
  void PlaceFullScreen() {
    const TRect r = FullScreenRect(form);
    form.SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    form.ClientWidth = form.Width;
    form.ClientHeight = form.Height;
  }

  TStubSystem system;
  TForm form{nullptr};
};

TEST_F(MonitorsTest, AFormOverEveryMonitorShowsOneViewOnEach) {
  struct Case {
    const char* layout;
    std::vector<TRect> monitors;  // primary first
    const char* covered;
    const char* views;  // in client coordinates
  };
  const Case cases[] = {
      {"two sizes side by side", {{0, 0, 1280, 720}, {1280, 0, 2080, 600}}, "0,0-2080,720",
       "0,0-1280,720 1280,0-2080,600"},
      {"left of the primary, below its top", {{0, 0, 1024, 768}, {-800, 100, 0, 700}}, "-800,0-1024,768",
       "800,0-1824,768 0,100-800,700"},
      {"above the primary", {{0, 0, 1024, 768}, {100, -600, 900, 0}}, "0,-600-1024,768",
       "0,600-1024,1368 100,0-900,600"},
      {"a portrait one", {{0, 0, 1024, 768}, {1024, 0, 1624, 800}}, "0,0-1624,800", "0,0-1024,768 1024,0-1624,800"},
      {"mirrored: one view", {{0, 0, 1024, 768}, {0, 0, 1024, 768}}, "0,0-1024,768", ""},
      {"one monitor: one view", {{0, 0, 1920, 1080}}, "0,0-1920,1080", ""},
  };
  form.CoversAllMonitors = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    system.monitors = c.monitors;
    PlaceFullScreen();
    EXPECT_EQ(Shown(FullScreenRect(form)), c.covered);
    EXPECT_EQ(Shown(MonitorsInClientArea(form)), c.views);
  }
}

TEST_F(MonitorsTest, AnyOtherFullScreenFormCoversTheMonitorUnderItsCorner) {
  system.monitors = {{0, 0, 1280, 720}, {1280, 0, 2080, 600}};
  form.SetBounds(1500, 100, 200, 100);
  EXPECT_EQ(Shown(FullScreenRect(form)), "1280,0-2080,600");
  form.SetBounds(1500, 650, 200, 100);  // below the smaller monitor: on none
  EXPECT_EQ(Shown(FullScreenRect(form)), "0,0-1280,720");
  EXPECT_EQ(Shown(MonitorsInClientArea(form)), "");
}

TEST_F(MonitorsTest, ViewsAreCutToTheClientAreaAndNoMonitorsMeanNoViews) {
  form.CoversAllMonitors = true;
  system.monitors = {{0, 0, 1280, 720}, {1280, 0, 2080, 600}};
  form.SetBounds(0, 0, 1280, 720);  // the window not yet grown over the new monitor
  form.ClientWidth = 1280;
  form.ClientHeight = 720;
  EXPECT_EQ(Shown(MonitorsInClientArea(form)), "0,0-1280,720");
  system.monitors.clear();
  EXPECT_EQ(Shown(FullScreenRect(form)), "0,0-0,0");
  EXPECT_EQ(Shown(MonitorsInClientArea(form)), "");
}

// A peer that counts how often the form asked to be placed again.
class TPlacementCountingPeer : public TStubFormPeer {
 public:
  explicit TPlacementCountingPeer(int& count) : count_(count) {}
  void WindowPropertiesChanged() override { ++count_; }

 private:
  int& count_;
};

class TPlacementCountingBackend : public TRecordingBackend {
 public:
  int placements = 0;
  TFormPeer* CreateFormPeer(TForm&) override { return new TPlacementCountingPeer(placements); }
};

TEST_F(MonitorsTest, AFormOverEveryMonitorFollowsMonitorsThatComeAndGo) {
  TPlacementCountingBackend backend;
  SetBackend(&backend);
  system.monitors = {{0, 0, 1280, 720}};
  int resizes = 0;
  auto* form = new TForm(nullptr);
  form->CoversAllMonitors = true;
  form->OnResize = [&](TObject*) { ++resizes; };
  form->Show();
  ASSERT_EQ(backend.StartedTimers.size(), 1u);
  TTimer& check = *backend.StartedTimers[0];
  EXPECT_EQ(check.Interval, TForm::kMonitorCheckMs);
  resizes = 0;
  struct Step {
    const char* change;
    std::vector<TRect> monitors;
    int placements, resizes;  // so far
  };
  const Step steps[] = {
      {"nothing changed", {{0, 0, 1280, 720}}, 0, 0},
      {"a monitor added", {{0, 0, 1280, 720}, {1280, 0, 2080, 600}}, 1, 1},
      {"the same again", {{0, 0, 1280, 720}, {1280, 0, 2080, 600}}, 1, 1},
      {"a mirror of the first added", {{0, 0, 1280, 720}, {1280, 0, 2080, 600}, {0, 0, 1280, 720}}, 1, 1},
      {"the second turned to portrait", {{0, 0, 1280, 720}, {1280, 0, 1880, 800}}, 2, 2},
      {"the second removed", {{0, 0, 1280, 720}}, 3, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.change);
    system.monitors = s.monitors;
    check.OnTimer(&check);
    EXPECT_EQ(backend.placements, s.placements);
    EXPECT_EQ(resizes, s.resizes);
  }
  delete form;
  SetBackend(nullptr);
}

}  // namespace
