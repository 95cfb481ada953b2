// Reading an offscreen picture back, shared by the offscreen contexts of every backend.
#pragma once

#include <cstdint>
#include <vector>

// The bound read framebuffer's colours, RGBA, 8 bits a channel, top row first, whatever
// pixel-store state the drawing code left behind. Waits for the drawing to finish.
std::vector<std::uint8_t> ReadFramebufferTopDown(int width, int height);
