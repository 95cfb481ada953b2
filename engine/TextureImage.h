// Turning a decoded picture into texture levels: RGBA conversion, power-of-two sides, mipmaps.
// Pure pixel work, no GL calls.
#pragma once

#include <cstdint>
#include <vector>

#include "JpegImage.h"

// RGBA, 8 bits a channel, rows packed; row 0 is the bottom of the picture (t = 0), as GL takes it.
struct TTextureImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;  // Width x Height x 4 bytes
};

// The picture as a texture: alpha 255 everywhere, rows flipped so that its top row lies at t = 1.
TTextureImage TextureFromPicture(const TRgbImage& picture);

// The smallest power of two >= side, but no more than the largest power of two <= maxSide.
int PowerOfTwoSide(int side, int maxSide);

// Rescales to any size with a tent filter that widens when shrinking, so that every source pixel
// contributes (bilinear when enlarging, area-weighted when reducing). Edges are clamped.
TTextureImage Resample(const TTextureImage& image, int width, int height);

// The picture with both sides raised to powers of two no larger than maxSide (the GL limit);
// returned unchanged when they already are.
TTextureImage ToPowerOfTwo(const TTextureImage& image, int maxSide);

// The full mipmap chain: level 0 is `base`, each next level halves both sides (a side of 1 stays 1)
// by averaging 2 x 2 blocks, down to 1 x 1. `base` should have power-of-two sides.
std::vector<TTextureImage> MipmapChain(TTextureImage base);
