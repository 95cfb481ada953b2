// The pointer's display count: hidden only below 0, and the backend told only when that flips.
#include <gtest/gtest.h>

#include "PointerDisplayCount.h"

namespace {

TEST(PointerDisplayCount, HidesBelowZeroAndTellsOnlyWhenThatFlips) {
  struct TStep {
    int delta;
    int count;
    bool hidden;
    int told;  // listener calls so far
  };
  const TStep steps[] = {
      {-1, -1, true, 1}, {-1, -2, true, 1}, {+1, -1, true, 1}, {+1, 0, false, 2},
      {+1, 1, false, 2}, {-1, 0, false, 2}, {-1, -1, true, 3}, {+1, 0, false, 4},
  };
  int told = 0;
  SetPointerDisplayListener([&told] { ++told; });
  ASSERT_EQ(PointerDisplayCount(), 0);
  EXPECT_FALSE(PointerHiddenByCount());
  for (const TStep& step : steps) {
    EXPECT_EQ(ChangePointerDisplayCount(step.delta), step.count);
    EXPECT_EQ(PointerHiddenByCount(), step.hidden) << "at count " << step.count;
    EXPECT_EQ(told, step.told) << "at count " << step.count;
  }
  SetPointerDisplayListener(nullptr);
}

}  // namespace
