// The frame loop allocates nothing on the heap in steady state: cadencer step (with every
// progress handler) and drawing, counted across frames of the real clock.
#include <cstdlib>
#include <new>

#include "ClockPicture.h"

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer brings its own allocator

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
  counting = true;
  runFrames(120);
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace

#endif
