// The pixel format of a window's OpenGL view: double-buffered RGB with a depth buffer, and
// multisampled where the driver offers it.
#pragma once

#include <windows.h>

// Gives the window behind dc its pixel format (unless it already has one: a window takes one
// once). samples: a pixel, as asked; the most up to those that the driver has, else none.
// *multisampled (may be nullptr) tells whether the format has samples. False when no format
// with OpenGL could be set.
bool SetViewPixelFormat(HDC dc, int samples, bool* multisampled);
