// The frame rate that -fps shows: frames counted over intervals of about a second, so that the
// figure is steady enough to read. Times are seconds on any steady clock.
#pragma once

class TFrameRateCounter {
 public:
  // A frame reached the screen at now.
  void FrameDrawn(double now);
  // Frames a second over the last finished interval; 0 until the first one has finished.
  double FramesPerSecond() const { return rate_; }

 private:
  static constexpr double kInterval = 1.0;  // seconds
  bool started_ = false;
  double intervalStart_ = 0;
  int frames_ = 0;  // drawn since intervalStart_
  double rate_ = 0;
};
