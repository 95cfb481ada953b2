#include "FrameRateCounter.h"

void TFrameRateCounter::FrameDrawn(double now) {
  if (!started_) {  // the interval starts with this frame, which it does not count
    started_ = true;
    intervalStart_ = now;
    return;
  }
  ++frames_;
  if (now - intervalStart_ < kInterval) return;
  rate_ = frames_ / (now - intervalStart_);
  intervalStart_ = now;
  frames_ = 0;
}
