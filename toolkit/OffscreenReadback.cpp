#include "OffscreenReadback.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

constexpr GLenum kMaxRenderbufferSize = 0x84E8;  // GL 3.0 and ARB_framebuffer_object

// The longest side the context draws: its renderbuffers' limit (where it has them) and its
// viewport's, whichever is smaller.
GLint LargestSide() {
  GLint viewport[2] = {0, 0}, renderbuffer = 0;
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(kMaxRenderbufferSize, &renderbuffer);  // 0 without framebuffer objects
  GLint largest = std::min(viewport[0], viewport[1]);
  if (renderbuffer > 0 && (largest <= 0 || renderbuffer < largest)) largest = renderbuffer;
  return largest;
}

}  // namespace

std::string OffscreenSizeProblem(int width, int height) {
  const GLint largest = LargestSide();
  if (largest <= 0 || (width <= largest && height <= largest)) return {};
  return "offscreen OpenGL: " + std::to_string(width) + "x" + std::to_string(height) +
         " is larger than the renderer's limit of " + std::to_string(largest) + " pixels a side";
}

std::vector<std::uint8_t> ReadFramebufferTopDown(int width, int height) {
  glFinish();
  const size_t rowBytes = size_t(width) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * size_t(height));
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glPopClientAttrib();

  // GL's first row is the bottom one.
  std::vector<std::uint8_t> topDown(bottomUp.size());
  for (int row = 0; row < height; ++row)
    std::copy_n(bottomUp.data() + size_t(height - 1 - row) * rowBytes, rowBytes, topDown.data() + size_t(row) * rowBytes);
  return topDown;
}
