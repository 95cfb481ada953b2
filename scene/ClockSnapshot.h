// The run-mode clock without any window: the real clock window, start-up and animation code,
// drawn into an offscreen GL context, with the time of day fixed and the cadencer stepped by the
// caller. The snapshot command, the asset tools and the benchmark use it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenGL.h"
#include "System.h"

class TForm1;
class TApplication;
class TOffscreenGL;
class TSnapshotSystem;

struct TSnapshot {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> RGBA;  // top row first
};

class TOffscreenClock {
 public:
  // Creates the clock window as run mode "/s" at that time of day, sized as a full-screen window
  // of width x height would be: over the monitors given (in the picture's pixels), or as one
  // monitor; with up to samples a pixel (TOffscreenGL::Create). On failure Error() says why and
  // nothing else may be called.
  TOffscreenClock(int width, int height, TTimeOfDay time, std::vector<TRect> monitors = {},
                  int samples = kDefaultSamples);
  ~TOffscreenClock();
  TOffscreenClock(const TOffscreenClock&) = delete;
  TOffscreenClock& operator=(const TOffscreenClock&) = delete;

  const std::string& Error() const { return error_; }
  TForm1& Form();
  // One cadencer step at that scene time (seconds since the window was created).
  void StepAt(double sceneTime);
  // Draws one frame (without waiting for it to finish).
  void Render();
  // Waits for the frame and reads it.
  TSnapshot Read();
  // Samples a pixel the frames are drawn with (0: single-sampled).
  int Samples() const;

 private:
  int width_, height_;
  std::string error_;
  std::unique_ptr<TOffscreenGL> gl_;
  std::unique_ptr<TSnapshotSystem> system_;
  TSystem* previousSystem_ = nullptr;
  std::unique_ptr<TApplication> application_;
};

struct TSnapshotOptions {
  int Width = 1280, Height = 720;
  TTimeOfDay Time{10, 10, 30, 0};
  double SceneTime = 0;  // seconds
  double StepRate = 60;  // cadencer steps a second
  int Samples = kDefaultSamples;  // a pixel, for smooth edges; 0: none
  // Called after the last step, before the frame is drawn (tools use it to pose the clock).
  std::function<void(TForm1&)> BeforeRender;
};

// Steps the clock from scene time 0 to SceneTime at StepRate and renders the last frame.
// Returns an empty string on success, otherwise what went wrong.
std::string RenderClockSnapshot(const TSnapshotOptions& options, TSnapshot* out);
