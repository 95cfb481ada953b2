#include "FramePacer.h"

#include <algorithm>

TFramePacer::TFramePacer(long delayMicroseconds) : delay_(std::max(0L, delayMicroseconds) / 1e6) {}

// Within a microsecond counts as due: the clock's readings are no finer, and a wait that ends a
// hair early must not cost a whole extra pass of the loop.
bool TFramePacer::FrameDue(double now) const {
  if (!anyStarted_) return true;
  if (awaitingDraw_) return now - started_ >= kUndrawnFrameLimit;
  return now - drawn_ >= delay_ - 1e-6;
}

void TFramePacer::FrameStarted(double now) {
  started_ = now;
  anyStarted_ = awaitingDraw_ = true;
}

void TFramePacer::FrameDrawn(double now) {
  drawn_ = now;
  awaitingDraw_ = false;
}

double TFramePacer::WaitSeconds(double now, double maxWait) const {
  if (FrameDue(now)) return 0;
  const double wait = awaitingDraw_ ? delay_ : drawn_ + delay_ - now;
  return std::clamp(wait, 0.0, maxWait);
}
