// Which monitors a full-screen form covers, and the views it shows on them.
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
// Each view as "area" when its picture is all of it, else "area@picture", in drawing order.
std::string Shown(const std::vector<TMonitorView>& views) {
  std::string text;
  for (const TMonitorView& v : views)
    text += (text.empty() ? "" : " ") + Shown(v.Area) + (v.Picture == v.Area ? "" : "@" + Shown(v.Picture));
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

TEST_F(MonitorsTest, AFormOverEveryMonitorShowsAWholeClockOnEach) {
  struct Case {
    const char* layout;
    std::vector<TRect> monitors;  // primary first
    const char* covered;
    const char* views;  // in client coordinates, in drawing order: the later wins an overlap
  };
  const Case cases[] = {
      {"two sizes side by side", {{0, 0, 1280, 720}, {1280, 0, 2080, 600}}, "0,0-2080,720",
       "1280,0-2080,600 0,0-1280,720"},
      {"left of the primary, below its top", {{0, 0, 1024, 768}, {-800, 100, 0, 700}}, "-800,0-1024,768",
       "0,100-800,700 800,0-1824,768"},
      {"above the primary", {{0, 0, 1024, 768}, {100, -600, 900, 0}}, "0,-600-1024,768",
       "100,0-900,600 0,600-1024,1368"},
      {"a portrait one", {{0, 0, 1024, 768}, {1024, 0, 1624, 800}}, "0,0-1624,800", "1024,0-1624,800 0,0-1024,768"},
      {"mirrored alike: one view", {{0, 0, 1024, 768}, {0, 0, 1024, 768}}, "0,0-1024,768", ""},
      // One picture for both, in the part that both show; the sky across all either shows.
      {"mirrored, two sizes", {{0, 0, 1280, 720}, {0, 0, 1024, 768}}, "0,0-1280,768", "0,0-1280,768@0,0-1024,720"},
      {"mirrored, two sizes, beside a third",
       {{0, 0, 1024, 768}, {1024, 0, 1824, 600}, {0, 0, 1280, 720}}, "0,0-1824,768",
       "1024,0-1824,600@1280,0-1824,600 0,0-1280,768@0,0-1024,720"},
      // The primary wins the overlap; the second's clock lies in what is left of it.
      {"the second half over the first", {{0, 0, 1280, 720}, {640, 0, 1920, 720}}, "0,0-1920,720",
       "640,0-1920,720@1280,0-1920,720 0,0-1280,720"},
      {"the primary over the second's corner", {{400, 300, 1424, 1068}, {0, 0, 800, 600}}, "0,0-1424,1068",
       "0,0-800,600@0,0-400,600 400,300-1424,1068"},  // as large as 800x300, less of a strip
      {"one inside the primary: all the primary's", {{0, 0, 1920, 1080}, {100, 100, 900, 700}}, "0,0-1920,1080",
       "0,0-1920,1080"},
      {"one monitor: one view", {{0, 0, 1920, 1080}}, "0,0-1920,1080", ""},
  };
  form.CoversAllMonitors = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    system.monitors = c.monitors;
    PlaceFullScreen();
    EXPECT_EQ(Shown(FullScreenRect(form)), c.covered);
    EXPECT_EQ(Shown(ViewsOverMonitors(form)), c.views);
  }
}

TEST_F(MonitorsTest, AnyOtherFullScreenFormCoversTheMonitorUnderItsCorner) {
  system.monitors = {{0, 0, 1280, 720}, {1280, 0, 2080, 600}};
  form.SetBounds(1500, 100, 200, 100);
  EXPECT_EQ(Shown(FullScreenRect(form)), "1280,0-2080,600");
  form.SetBounds(1500, 650, 200, 100);  // below the smaller monitor: on none
  EXPECT_EQ(Shown(FullScreenRect(form)), "0,0-1280,720");
  EXPECT_EQ(Shown(ViewsOverMonitors(form)), "");
}

TEST_F(MonitorsTest, ViewsAreCutToTheClientAreaAndNoMonitorsMeanNoViews) {
  form.CoversAllMonitors = true;
  system.monitors = {{0, 0, 1280, 720}, {1280, 0, 2080, 600}};
  form.SetBounds(0, 0, 1280, 720);  // the window not yet grown over the new monitor
  form.ClientWidth = 1280;
  form.ClientHeight = 720;
  EXPECT_EQ(Shown(ViewsOverMonitors(form)), "0,0-1280,720");
  system.monitors.clear();
  EXPECT_EQ(Shown(FullScreenRect(form)), "0,0-0,0");
  EXPECT_EQ(Shown(ViewsOverMonitors(form)), "");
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
  // Told by the system, the form follows at once, without waiting for its check.
  system.monitors = {{0, 0, 1280, 720}, {0, 0, 1024, 768}};
  TForm::MonitorsChanged();
  EXPECT_EQ(backend.placements, 4);
  EXPECT_EQ(resizes, 4);
  delete form;
  SetBackend(nullptr);
}

}  // namespace
