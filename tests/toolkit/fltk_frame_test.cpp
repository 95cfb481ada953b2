// A framed form under a real window manager (openbox on a private X server): Left and Top are
// the corner of the frame the manager draws, as on Windows, not of the window's inside, both
// when the window first shows and when the form is moved later.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include <chrono>
#include <functional>
#include <string>

#include "Forms.h"
#include "Platform.h"
#include "System.h"
#include "XvfbServer.h"
#include "linux/FltkFormPeer.h"
#include "linux/FltkWindowManager.h"

namespace {

// The root-window position of the manager's frame around window: its ancestor just below the
// root (the window itself where nobody framed it).
TPoint FrameCorner(Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  while (XQueryTree(fl_display, window, &root, &parent, &children, &count)) {
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    window = parent;
  }
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(fl_display, window, DefaultRootWindow(fl_display), 0, 0, &x, &y, &child);
  return {x, y};
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_XVFB();
    std::string error;
    ASSERT_TRUE(InstallPlatformBackend(&error)) << error;
    ASSERT_FALSE(WindowManagerRunning()) << "another window manager runs on the test display";
    // Ready once it runs its start-up command: it announces itself on the root window earlier,
    // and a window mapped in between can stay unmapped for good.
    char ready[] = "/tmp/zc-openbox-ready-XXXXXX";
    const int fd = mkstemp(ready);
    ASSERT_GE(fd, 0);
    close(fd);
    unlink(ready);
    const std::string startup = std::string("touch ") + ready;
    manager_ = fork();
    if (manager_ == 0) {
      execlp("openbox", "openbox", "--sm-disable", "--startup", startup.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const bool started = WaitFor([&] { return access(ready, F_OK) == 0; });
    unlink(ready);
    if (!started) GTEST_SKIP() << "openbox did not start";
  }

  void TearDown() override {
    if (manager_ <= 0) return;
    kill(manager_, SIGTERM);
    waitpid(manager_, nullptr, 0);
    WaitFor([] { return !WindowManagerRunning(); });  // the other tests expect none
  }

  // Handles events until done() holds; false when 10 s went by first.
  static bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Backend().ProcessEvents(0.05);
    }
    return true;
  }

  Window Xid() const { return fl_xid(&dynamic_cast<TFltkFormPeer*>(form->FormPeer())->FormWindow()); }

  TApplication application;
  TForm* form = nullptr;
  pid_t manager_ = -1;
};

TEST_F(FrameTest, LeftAndTopAreTheFramesCornerWhenShownAndWhenMoved) {
  form = new TForm(&application);
  form->Caption = "Config";
  form->BorderStyle = bsSizeable;
  form->SetBounds(391, 147, 308, 234);  // whole on the 800 x 600 screen: the manager keeps it so
  form->ClientWidth = 300, form->ClientHeight = 200;
  form->Show();
  TFrameExtents extents;
  ASSERT_TRUE(WaitFor([&] { return ReadFrameExtents(Xid(), extents); })) << "openbox drew no frame";
  ASSERT_GT(extents.Top, 0) << "a frame with a title bar";

  struct TPlace {
    const char* what;
    bool move;
    int left, top;
  };
  for (const TPlace& place : {TPlace{"shown", false, 391, 147}, TPlace{"moved", true, 100, 80},
                              TPlace{"moved back", true, 391, 147}}) {
    SCOPED_TRACE(place.what);
    if (place.move) form->SetBounds(place.left, place.top, form->Width, form->Height);
    const bool placed = WaitFor([&] {
      const TPoint corner = FrameCorner(Xid());
      return corner.X == place.left && corner.Y == place.top;
    });
    const TPoint corner = FrameCorner(Xid());
    EXPECT_TRUE(placed) << "the frame is at " << corner.X << "," << corner.Y;
    // The manager's answers have all come in: the form's numbers don't drift with them.
    for (int i = 0; i < 10; ++i) Backend().ProcessEvents(0.02);
    EXPECT_EQ(form->Left, place.left);
    EXPECT_EQ(form->Top, place.top);
    EXPECT_EQ(form->ClientWidth, 300);
    EXPECT_EQ(form->ClientHeight, 200);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(fl_display, Xid(), DefaultRootWindow(fl_display), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, place.left + extents.Left);  // the inside, right of the frame's left edge
    EXPECT_EQ(y, place.top + extents.Top);    // and below the title bar
  }
}

}  // namespace
