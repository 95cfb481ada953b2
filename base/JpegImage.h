// JPEG pictures in memory: decoding into 24-bit RGB, and encoding (for the asset generators and
// tests). Built on libjpeg; a bad picture is reported, never aborts the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An 8-bit picture, top row first, rows packed without padding.
struct TRgbImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;  // Width x Height x 3 bytes: R, G, B
};

// Largest picture accepted, so a forged header cannot make us allocate gigabytes.
constexpr int kMaxJpegSide = 16384;
constexpr long long kMaxJpegPixels = 64LL * 1024 * 1024;

// Decodes a JPEG (colour or greyscale; greyscale is expanded to RGB). On failure returns false,
// leaves `image` empty and puts a message naming the picture in *error (may be nullptr), e.g.
// "Picture 'gold.jpg' could not be decoded: Not a JPEG file: starts with 0x89 0x50".
// Any libjpeg warning (truncated or corrupt data) counts as a failure.
bool DecodeJpeg(std::string_view jpeg, std::string_view pictureName, TRgbImage& image, std::string* error);

// Encodes pixels (components 3: RGB, 1: greyscale; top row first) as a baseline JPEG of the given
// quality (1..100). Returns the file's bytes; empty when the arguments are unusable.
std::string EncodeJpeg(const std::uint8_t* pixels, int width, int height, int components, int quality);
