/*
 * Validates the requested size and lets the backend make the context, treating negative sample
 * counts as none.
 */
#include "OffscreenGL.h"

#include "Backend.h"

std::unique_ptr<TOffscreenGL> TOffscreenGL::Create(int width, int height, int samples, std::string* error) {
  std::string ignored;
  // Lets the code below write messages without checking for null.
  if (!error) error = &ignored;
  if (width <= 0 || height <= 0) {
    *error = "offscreen OpenGL: the size must be positive, not " + std::to_string(width) + "x" + std::to_string(height);
    return nullptr;
  }
  std::unique_ptr<TOffscreenGL> gl = CreateBackendOffscreenGL(width, height, samples < 0 ? 0 : samples, error);
  if (gl) error->clear();
  return gl;
}
