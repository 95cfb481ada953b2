#include "OffscreenReadback.h"

#include <GL/gl.h>

#include <algorithm>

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
