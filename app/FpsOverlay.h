// The small frame-rate line that -fps draws over the clock in the window's lower-left corner,
// "FPS: 29.8", in a built-in block font scaled to the window's height, on a dark box.
#pragma once

#include <string>

// "FPS: " and the rate with one decimal.
std::string FpsText(double framesPerSecond);
// Draws text (digits, '.', ':', ' ' and the letters F, P, S; others show as blanks) into the
// current GL context's width x height framebuffer, leaving the GL state as it found it.
void DrawFpsOverlay(const std::string& text, int width, int height);
