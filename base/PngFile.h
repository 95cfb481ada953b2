// PNG files of RGBA pictures, 8 bits a channel, rows top first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The most pixels a picture may have to be written or read: 2^26 (256 MiB of RGBA, e.g.
// 8192 x 8192), so that neither a mistyped size nor a forged header makes us allocate gigabytes.
constexpr std::uint64_t kMaxPngPixels = std::uint64_t(1) << 26;

// Empty when a width x height picture can be written; otherwise why not, e.g.
// "16384x16384 is too large: at most 67108864 pixels". Callers ask before they make the picture.
std::string PngSizeProblem(long long width, long long height);

// Empty when rgba holds a width x height picture that can be written (width * height * 4
// bytes, a size PngSizeProblem allows); otherwise why not.
std::string PngPictureProblem(int width, int height, const std::vector<std::uint8_t>& rgba);

// Encodes width x height pixels into a file open for binary writing. Returns false with a
// message in *error (may be nullptr) when the picture is at fault (see PngPictureProblem) or
// libpng fails. Writing to a path: WritePng of the toolkit's PngWriter.h.
bool EncodePng(std::FILE* file, int width, int height, const std::vector<std::uint8_t>& rgba, std::string* error);

// Reads any PNG and converts it to RGBA, rows top first. Returns false with a message in *error
// (may be nullptr) when the file is missing, damaged or unreasonably large.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<std::uint8_t>* rgba,
             std::string* error);
