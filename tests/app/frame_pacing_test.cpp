// Hack mode's frame pacing (a frame, then the delay) and the frame rate that -fps shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FpsOverlay.h"
#include "FramePacer.h"
#include "FrameRateCounter.h"

namespace {

TEST(FramePacer, AFrameThenTheDelayWhileEventsMayComeMeanwhile) {
  struct Case {
    const char* name;
    long delayMicroseconds;
    double started, drawn;  // seconds; negative: not yet
    double now;
    bool due;
    double wait;  // with at most 0.05 s
  };
  const Case cases[] = {
      {"the first frame at once", 20000, -1, -1, 100.0, true, 0},
      {"started, not drawn yet: draw, then the whole delay", 20000, 100.0, -1, 100.0, false, 0.02},
      {"just drawn", 20000, 100.0, 100.005, 100.005, false, 0.02},
      {"part of the delay over", 20000, 100.0, 100.005, 100.02, false, 0.005},
      {"the delay over to the microsecond", 20000, 100.0, 100.005, 100.025, true, 0},
      {"late", 20000, 100.0, 100.005, 100.5, true, 0},
      {"a long delay waits in slices", 1000000, 100.0, 100.0, 100.2, false, 0.05},
      {"a long delay, its last slice", 1000000, 100.0, 100.0, 100.97, false, 0.03},
      {"a view that never draws: after a second", 20000, 100.0, -1, 100.999, false, 0.02},
      {"a view that never draws: after a second, go on", 20000, 100.0, -1, 101.0, true, 0},
      {"no delay: due once drawn", 0, 100.0, 100.005, 100.005, true, 0},
      {"no delay, not drawn: draw first", 0, 100.0, -1, 100.001, false, 0},
      {"a negative delay counts as none", -5, 100.0, 100.005, 100.005, true, 0},
  };
  for (const Case& c : cases) {
    TFramePacer pacer(c.delayMicroseconds);
    if (c.started >= 0) pacer.FrameStarted(c.started);
    if (c.drawn >= 0) pacer.FrameDrawn(c.drawn);
    EXPECT_EQ(pacer.FrameDue(c.now), c.due) << c.name;
    EXPECT_NEAR(pacer.WaitSeconds(c.now, 0.05), c.wait, 1e-9) << c.name;
  }
}

TEST(FramePacer, FramesRunAtDrawTimePlusDelay) {
  // The hack-mode loop: a due frame is started; the next pass of the event loop draws it (5 ms),
  // then waits as told, but an event wakes it after 7 ms at the latest. The frames still start
  // 25 ms apart: drawing time plus the delay.
  TFramePacer pacer(20000);
  double now = 0;
  std::vector<double> starts;
  bool awaitingDraw = false;
  while (starts.size() < 5) {
    const double wait = pacer.WaitSeconds(now, 0.05);
    if (awaitingDraw) {
      now += 0.005;
      pacer.FrameDrawn(now);
      awaitingDraw = false;
    }
    now += std::min(wait, 0.007);
    if (pacer.FrameDue(now)) {
      pacer.FrameStarted(now);
      starts.push_back(now);
      awaitingDraw = true;
    }
  }
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 0.025, 1e-6) << i;
}

TEST(FrameRateCounter, FramesOverAboutASecond) {
  TFrameRateCounter counter;
  EXPECT_EQ(counter.FramesPerSecond(), 0);
  // 30 frames a second: the first frame opens the interval, and 30 later ones close it at 1.0 s.
  for (int i = 0; i <= 29; ++i) counter.FrameDrawn(10 + i / 30.0);
  EXPECT_EQ(counter.FramesPerSecond(), 0) << "the interval is not over yet";
  counter.FrameDrawn(11.0);
  EXPECT_NEAR(counter.FramesPerSecond(), 30.0, 1e-9);
  // Then the frames slow down: four within the next 0.8 s, and a fifth only at 13.0 s. The figure
  // stays until that interval is over, then tells 5 frames in 2 s.
  for (int i = 1; i <= 4; ++i) counter.FrameDrawn(11.0 + i * 0.2);
  EXPECT_NEAR(counter.FramesPerSecond(), 30.0, 1e-9) << "kept until the next interval ends";
  counter.FrameDrawn(13.0);
  EXPECT_NEAR(counter.FramesPerSecond(), 2.5, 1e-9);
}

TEST(FpsOverlay, TheLineItShows) {
  EXPECT_EQ(FpsText(0), "FPS: 0.0");
  EXPECT_EQ(FpsText(29.96), "FPS: 30.0");
  EXPECT_EQ(FpsText(48.04), "FPS: 48.0");
  EXPECT_EQ(FpsText(123.45), "FPS: 123.5");
}

}  // namespace
