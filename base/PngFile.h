// PNG files of RGBA pictures, 8 bits a channel, rows top first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height pixels (rgba holds width * height * 4 bytes). The file appears whole or
// not at all: it is written under a temporary name beside the target and then renamed. Returns
// false with a message in *error (may be nullptr) when the picture or the file is at fault.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error);

// Reads any PNG and converts it to RGBA, rows top first. Returns false with a message in *error
// (may be nullptr) when the file is missing, damaged or unreasonably large.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<std::uint8_t>* rgba,
             std::string* error);
