// The frame loop allocates nothing on the heap in steady state: cadencer step (with every
// progress handler) and drawing, counted across frames of the real clock.
#include "AllocationCounter.h"
#include "ClockPicture.h"

#ifdef ZC_COUNT_ALLOCATIONS

namespace {

using FrameLoop = ClockPictureTest;

TEST_F(FrameLoop, StepsAndFramesAllocateNothingOnceWarm) {
  TOffscreenClock clock(320, 200, {10, 10, 30, 0});
  ASSERT_EQ(clock.Error(), "");
  int frame = 0;
  auto runFrames = [&](int count) {
    for (int i = 0; i < count; ++i, ++frame) {
      clock.StepAt(frame / 60.0);
      clock.Render();
    }
  };
  runFrames(30);  // textures, glyph sets and display lists are built here
  EXPECT_EQ(AllocationsDuring([&] { runFrames(120); }), 0);
}

}  // namespace

#endif
