// An OpenGL context without a window or an X server, for snapshots, tests and benchmarks.
//
// A desktop OpenGL compatibility context (fixed function available) with an RGBA colour buffer
// and a depth buffer of the size asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TOffscreenGL {
 public:
  virtual ~TOffscreenGL() = default;
  // nullptr and a message in *error when no context can be had.
  static std::unique_ptr<TOffscreenGL> Create(int width, int height, std::string* error);

  virtual void MakeCurrent() = 0;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Finishes drawing and reads the picture: RGBA, 8 bits a channel, top row first.
  virtual std::vector<std::uint8_t> ReadPixels() = 0;

 protected:
  TOffscreenGL(int width, int height) : width_(width), height_(height) {}

 private:
  int width_, height_;
};
