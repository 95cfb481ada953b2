// PNG files written to a path: the encoder of base/PngFile.h into a file replacement, so that
// the file appears whole or not at all and only a regular file is ever written over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height pixels (rgba holds width * height * 4 bytes, rows top first) to path.
// Returns false with a message in *error (may be nullptr), naming the path, when the picture or
// the file is at fault: a bad size, a folder or device at the path, a full disk, ...
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error);
