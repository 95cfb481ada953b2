// An OpenGL context without a window or an X server, for snapshots, tests and benchmarks.
//
// A desktop OpenGL compatibility context (fixed function available) with an RGBA colour buffer
// and a depth buffer of the size asked for, multisampled where the renderer can.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Samples a pixel when nobody says otherwise: smooth edges at a modest cost.
inline constexpr int kDefaultSamples = 4;

class TOffscreenGL {
 public:
  virtual ~TOffscreenGL() = default;
  // nullptr and a message in *error when no context can be had. samples: per pixel, 0 for none;
  // more than the renderer offers gives its most, and a renderer without multisampling draws
  // with none, without a word.
  static std::unique_ptr<TOffscreenGL> Create(int width, int height, int samples, std::string* error);
  static std::unique_ptr<TOffscreenGL> Create(int width, int height, std::string* error) {
    return Create(width, height, kDefaultSamples, error);
  }

  virtual void MakeCurrent() = 0;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Samples a pixel it draws with: 0 when it draws single-sampled.
  virtual int Samples() const = 0;
  // Finishes drawing and reads the picture: RGBA, 8 bits a channel, top row first.
  virtual std::vector<std::uint8_t> ReadPixels() = 0;

 protected:
  TOffscreenGL(int width, int height) : width_(width), height_(height) {}

 private:
  int width_, height_;
};
