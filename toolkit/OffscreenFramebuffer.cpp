#include "OffscreenFramebuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Failure.h"

namespace {

// GL 3.0 and ARB_framebuffer_object values; the EXT entry points take the same ones.
constexpr GLenum kFramebuffer = 0x8D40, kReadFramebuffer = 0x8CA8, kRenderbuffer = 0x8D41,
                 kColorAttachment0 = 0x8CE0, kDepthAttachment = 0x8D00, kDepthComponent24 = 0x81A6,
                 kFramebufferComplete = 0x8CD5, kIncompleteAttachment = 0x8CD6, kMissingAttachment = 0x8CD7,
                 kUnsupported = 0x8CDD, kIncompleteMultisample = 0x8D56, kMaxRenderbufferSize = 0x84E8;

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

// Why the current context can't draw a width x height picture; empty when it can.
std::string SizeProblem(int width, int height) {
  const GLint largest = LargestSide();
  if (largest <= 0 || (width <= largest && height <= largest)) return {};
  return "offscreen OpenGL: " + std::to_string(width) + "x" + std::to_string(height) +
         " is larger than the renderer's limit of " + std::to_string(largest) + " pixels a side";
}

std::string Hex(GLenum value) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%04X", unsigned(value));
  return hex;
}

std::string StatusText(GLenum status) {
  switch (status) {
    case kIncompleteAttachment: return "incomplete attachment";
    case kMissingAttachment: return "missing attachment";
    case kUnsupported: return "unsupported format combination";
    case kIncompleteMultisample: return "incomplete multisample";
    default: return "status " + Hex(status);
  }
}

}  // namespace

bool ExtensionListHas(const char* list, const char* name) {
  if (!list) return false;
  const size_t length = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
    const bool startsWord = p == list || p[-1] == ' ';
    const bool endsWord = p[length] == ' ' || p[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

bool TOffscreenFramebuffer::Load(TGlProcLoader loader, const std::string& suffix) {
  auto get = [&](const char* name) { return loader((name + suffix).c_str()); };
  genFramebuffers_ = reinterpret_cast<TGenProc>(get("glGenFramebuffers"));
  genRenderbuffers_ = reinterpret_cast<TGenProc>(get("glGenRenderbuffers"));
  bindFramebuffer_ = reinterpret_cast<TBindProc>(get("glBindFramebuffer"));
  bindRenderbuffer_ = reinterpret_cast<TBindProc>(get("glBindRenderbuffer"));
  renderbufferStorage_ = reinterpret_cast<TStorageProc>(get("glRenderbufferStorage"));
  framebufferRenderbuffer_ = reinterpret_cast<TAttachProc>(get("glFramebufferRenderbuffer"));
  checkFramebufferStatus_ = reinterpret_cast<TStatusProc>(get("glCheckFramebufferStatus"));
  return genFramebuffers_ && genRenderbuffers_ && bindFramebuffer_ && bindRenderbuffer_ && renderbufferStorage_ &&
         framebufferRenderbuffer_ && checkFramebufferStatus_;
}

bool TOffscreenFramebuffer::Create(TGlProcLoader loader, int width, int height, std::string* error) {
  notOffered_ = false;
  // Before any allocation: a size the renderer can't give fails here, not in the drawing.
  if (std::string problem = SizeProblem(width, height); !problem.empty()) return Fail(error, problem);
  // The core names (GL 3.0, ARB_framebuffer_object) or the EXT ones, where the context offers them:
  // a loader may hand out entry points that the context does not support.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  const bool core = version && std::atoi(version) >= 3;
  const bool loaded =
      ((core || ExtensionListHas(extensions, "GL_ARB_framebuffer_object")) && Load(loader, "")) ||
      (ExtensionListHas(extensions, "GL_EXT_framebuffer_object") && Load(loader, "EXT"));
  if (!loaded) {
    notOffered_ = true;
    return Fail(error, "offscreen OpenGL: the renderer offers no framebuffer objects (OpenGL " +
                           std::string(version ? version : "?") + ")");
  }
  // A clean error state, so that an error after the allocations below is theirs.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  GLuint colour = 0, depth = 0;
  genFramebuffers_(1, &framebuffer_);
  bindFramebuffer_(kFramebuffer, framebuffer_);
  genRenderbuffers_(1, &colour);
  bindRenderbuffer_(kRenderbuffer, colour);
  renderbufferStorage_(kRenderbuffer, GL_RGBA8, width, height);
  framebufferRenderbuffer_(kFramebuffer, kColorAttachment0, kRenderbuffer, colour);
  genRenderbuffers_(1, &depth);
  bindRenderbuffer_(kRenderbuffer, depth);
  renderbufferStorage_(kRenderbuffer, kDepthComponent24, width, height);
  framebufferRenderbuffer_(kFramebuffer, kDepthAttachment, kRenderbuffer, depth);
  bindRenderbuffer_(kRenderbuffer, 0);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (const GLenum glError = glGetError(); glError != GL_NO_ERROR)
    return Fail(error, "offscreen OpenGL: could not allocate a " + size + " framebuffer: " +
                           (glError == GL_OUT_OF_MEMORY ? std::string("out of memory") : "GL error " + Hex(glError)));
  if (const GLenum status = checkFramebufferStatus_(kFramebuffer); status != kFramebufferComplete)
    return Fail(error, "offscreen OpenGL: the " + size + " framebuffer object is incomplete: " + StatusText(status));
  glDrawBuffer(kColorAttachment0);
  glReadBuffer(kColorAttachment0);
  return true;
}

void TOffscreenFramebuffer::Bind() const {
  if (framebuffer_) bindFramebuffer_(kFramebuffer, framebuffer_);
}

std::vector<std::uint8_t> TOffscreenFramebuffer::Read(int width, int height) const {
  if (framebuffer_) bindFramebuffer_(kReadFramebuffer, framebuffer_);  // drawing may have bound another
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
