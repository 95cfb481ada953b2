#include "FramePacer.h"

#include <algorithm>

TFramePacer::TFramePacer(long delayMicroseconds) : delay_(std::max(0L, delayMicroseconds) / 1e6) {}

bool TFramePacer::FrameDue(double now) const { return !started_ || now - lastFrame_ >= delay_; }

void TFramePacer::FrameStarted(double now) {
  lastFrame_ = now;
  started_ = true;
}

double TFramePacer::WaitSeconds(double now, double maxWait) const {
  if (FrameDue(now)) return 0;
  return std::clamp(lastFrame_ + delay_ - now, 0.0, maxWait);
}
