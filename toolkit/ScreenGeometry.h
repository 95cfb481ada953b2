// Points and rectangles on the screen, in pixels.
#pragma once

struct TPoint {
  int X = 0, Y = 0;
};
struct TSize {
  int Width = 0, Height = 0;
};
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // Right and Bottom just outside
  friend bool operator==(const TRect&, const TRect&) = default;
};
