// How readers and decoders report that they failed: they return false and, when the caller gave
// them somewhere to put it (error is not nullptr), say why in *error.
#pragma once

#include <string>
#include <utility>

inline bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}
