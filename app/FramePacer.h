// Frame pacing in hack mode, as XScreenSaver's savers do it: once a frame has been drawn the loop
// rests for the delay (handling events meanwhile), so a frame takes its drawing time plus the
// delay. Times are seconds on any steady clock.
#pragma once

class TFramePacer {
 public:
  explicit TFramePacer(long delayMicroseconds);
  // Whether the next frame is due at now: the first one at once, later ones the delay after the
  // last one was drawn (or a second after it was started, for a view that does not draw).
  bool FrameDue(double now) const;
  // A frame was started (its scene stepped and its drawing asked for) at now.
  void FrameStarted(double now);
  // The frame started last reached the screen at now.
  void FrameDrawn(double now);
  // How long the loop may wait for events at now, at most maxWait (the loop has its own reasons
  // to look up, such as a stop request), never negative. While a frame waits to be drawn this is
  // the whole delay: the loop draws first, then waits.
  double WaitSeconds(double now, double maxWait) const;

 private:
  static constexpr double kUndrawnFrameLimit = 1.0;  // seconds
  double delay_;
  double started_ = 0, drawn_ = 0;
  bool anyStarted_ = false, awaitingDraw_ = false;
};
