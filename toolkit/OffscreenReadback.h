// What the offscreen contexts of every backend share: the size check of their framebuffer and
// reading the picture back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Why the current context can't draw a width x height picture (a side beyond its viewport's or
// renderbuffers' limit); empty when it can. Asked before any allocation.
std::string OffscreenSizeProblem(int width, int height);

// The bound read framebuffer's colours, RGBA, 8 bits a channel, top row first, whatever
// pixel-store state the drawing code left behind. Waits for the drawing to finish.
std::vector<std::uint8_t> ReadFramebufferTopDown(int width, int height);
