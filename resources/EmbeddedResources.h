// The stored descriptions, pictures and icon, built into the executable.
#pragma once

#include <string_view>

// The bytes of a resource by its file name ("Unit1.scene", "gold.jpg", ...); empty when unknown.
std::string_view EmbeddedResource(std::string_view name);
