// Frame pacing in hack mode, as XScreenSaver's savers do it: after each frame the loop rests for
// the delay (handling events meanwhile), so a frame takes its drawing time plus the delay. Times
// are seconds on any steady clock.
#pragma once

class TFramePacer {
 public:
  explicit TFramePacer(long delayMicroseconds);
  // Whether the next frame is due at now; the first one is due at once.
  bool FrameDue(double now) const;
  // A frame was started (its scene stepped and its drawing asked for) at now.
  void FrameStarted(double now);
  // How long the loop may wait for events at now: until the next frame is due, at most maxWait
  // (the loop still has its own reasons to look up, such as a stop request), never negative.
  double WaitSeconds(double now, double maxWait) const;

 private:
  double delay_;
  double lastFrame_ = 0;
  bool started_ = false;
};
