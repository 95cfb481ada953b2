/*
 * Draws into a framebuffer object and hands its pixels back as a top-down RGBA picture. Create
 * checks the size, loads the entry points through the backend's loader, then tries a multisampled
 * framebuffer paired with a single-sampled one, and falls back to a single-sampled one alone. Read
 * resolves the first into the second when there are two, reads the result and flips its rows. The
 * entry points and object names belong to the context that was current in Create, so that context
 * must be current for the later calls as well.
 */
#include "OffscreenFramebuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Failure.h"

namespace {

// GL 3.0 and ARB_framebuffer_object values; the EXT entry points take the same ones.
constexpr GLenum kFramebuffer = 0x8D40, kReadFramebuffer = 0x8CA8, kDrawFramebuffer = 0x8CA9, kRenderbuffer = 0x8D41,
                 kColorAttachment0 = 0x8CE0, kDepthAttachment = 0x8D00, kDepthComponent24 = 0x81A6,
                 kFramebufferComplete = 0x8CD5, kIncompleteAttachment = 0x8CD6, kMissingAttachment = 0x8CD7,
                 kUnsupported = 0x8CDD, kIncompleteMultisample = 0x8D56, kMaxRenderbufferSize = 0x84E8,
                 kMaxSamples = 0x8D57;

// Shared by all instances and consulted when Create asks for the sample limit, so framebuffers
// already made keep their samples.
bool multisamplingHidden = false;

// The longest side the context draws: its renderbuffers' limit (where it has them) and its
// viewport's, whichever is smaller.
GLint LargestSide() {
  // Zeros stand for "unknown": a query the renderer rejects leaves them as they are.
  GLint viewport[2] = {0, 0}, renderbuffer = 0;
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(kMaxRenderbufferSize, &renderbuffer);  // 0 without framebuffer objects
  GLint largest = std::min(viewport[0], viewport[1]);
  // An unknown viewport limit gives way to the renderbuffer's; otherwise the smaller one counts,
  // so 16384 and 8192 give 8192.
  if (renderbuffer > 0 && (largest <= 0 || renderbuffer < largest)) largest = renderbuffer;
  return largest;
}

// Why the current context can't draw a width x height picture; empty when it can.
std::string SizeProblem(int width, int height) {
  const GLint largest = LargestSide();
  // With no known limit the size is let through, and the allocation itself has to show whether it
  // fits.
  if (largest <= 0 || (width <= largest && height <= largest)) return {};
  return "offscreen OpenGL: " + std::to_string(width) + "x" + std::to_string(height) +
         " is larger than the renderer's limit of " + std::to_string(largest) + " pixels a side";
}

// Pads to at least four digits, so 0x502 becomes "0x0502". The buffer has room for all eight
// digits of a 32-bit value.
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
  // A hit inside a longer name doesn't count, and the search goes on behind it. Looking for "GL_A"
  // in "GL_A_b GL_A", the first hit is followed by '_' and rejected, the second ends the list and
  // is accepted. The test for the list's start comes first so that p[-1] isn't read there.
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
    const bool startsWord = p == list || p[-1] == ' ';
    const bool endsWord = p[length] == ' ' || p[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

void TOffscreenFramebuffer::HideMultisampling(bool hide) { multisamplingHidden = hide; }

// All nine functions must come from one naming family, so a single missing one fails the whole
// load. A second call with another suffix overwrites every pointer the first one set.
bool TOffscreenFramebuffer::Load(TGlProcLoader loader, const std::string& suffix) {
  auto get = [&](const char* name) { return loader((name + suffix).c_str()); };
  genFramebuffers_ = reinterpret_cast<TGenProc>(get("glGenFramebuffers"));
  genRenderbuffers_ = reinterpret_cast<TGenProc>(get("glGenRenderbuffers"));
  deleteFramebuffers_ = reinterpret_cast<TDeleteProc>(get("glDeleteFramebuffers"));
  deleteRenderbuffers_ = reinterpret_cast<TDeleteProc>(get("glDeleteRenderbuffers"));
  bindFramebuffer_ = reinterpret_cast<TBindProc>(get("glBindFramebuffer"));
  bindRenderbuffer_ = reinterpret_cast<TBindProc>(get("glBindRenderbuffer"));
  renderbufferStorage_ = reinterpret_cast<TStorageProc>(get("glRenderbufferStorage"));
  framebufferRenderbuffer_ = reinterpret_cast<TAttachProc>(get("glFramebufferRenderbuffer"));
  checkFramebufferStatus_ = reinterpret_cast<TStatusProc>(get("glCheckFramebufferStatus"));
  return genFramebuffers_ && genRenderbuffers_ && deleteFramebuffers_ && deleteRenderbuffers_ && bindFramebuffer_ &&
         bindRenderbuffer_ && renderbufferStorage_ && framebufferRenderbuffer_ && checkFramebufferStatus_;
}

// Kept apart from Load because these two are optional: without them Create still has its
// single-sampled path.
bool TOffscreenFramebuffer::LoadMultisample(TGlProcLoader loader, const std::string& suffix) {
  auto get = [&](const char* name) { return loader((name + suffix).c_str()); };
  renderbufferStorageMultisample_ = reinterpret_cast<TStorageMultisampleProc>(get("glRenderbufferStorageMultisample"));
  blitFramebuffer_ = reinterpret_cast<TBlitProc>(get("glBlitFramebuffer"));
  return renderbufferStorageMultisample_ && blitFramebuffer_;
}

int TOffscreenFramebuffer::MaxSamples(TGlProcLoader loader, bool core, const char* extensions) {
  if (multisamplingHidden) return 0;
  // The core names come with OpenGL 3.0 and ARB_framebuffer_object; the EXT ones with two
  // extensions of their own.
  const bool loaded =
      ((core || ExtensionListHas(extensions, "GL_ARB_framebuffer_object")) && LoadMultisample(loader, "")) ||
      (ExtensionListHas(extensions, "GL_EXT_framebuffer_multisample") &&
       ExtensionListHas(extensions, "GL_EXT_framebuffer_blit") && LoadMultisample(loader, "EXT"));
  if (!loaded) return 0;
  GLint most = 0;
  glGetIntegerv(kMaxSamples, &most);
  glGetError();  // an old renderer may not know the name
  // One sample a pixel is no multisampling, so a limit of 1 counts as 0.
  return most > 1 ? most : 0;
}

GLuint TOffscreenFramebuffer::MakeFramebuffer(int width, int height, int samples, bool withDepth,
                                              std::vector<GLuint>* renderbuffers, std::string* error) {
  // A clean error state, so that an error after the allocations below is theirs.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  // Zero samples selects the plain call, which also works where the multisample entry point was
  // not loaded.
  auto storage = [&](GLenum format) {
    if (samples > 0) renderbufferStorageMultisample_(kRenderbuffer, samples, format, width, height);
    else renderbufferStorage_(kRenderbuffer, format, width, height);
  };
  // The list may already hold another framebuffer's renderbuffers; those from this index on belong
  // to this call.
  const size_t firstRenderbuffer = renderbuffers->size();
  GLuint framebuffer = 0;
  genFramebuffers_(1, &framebuffer);
  bindFramebuffer_(kFramebuffer, framebuffer);
  // Colour comes first, so that the break for a framebuffer without depth skips only the depth
  // buffer.
  for (const auto& [format, attachment] : {std::pair{GLenum(GL_RGBA8), kColorAttachment0}, {kDepthComponent24, kDepthAttachment}}) {
    if (attachment == kDepthAttachment && !withDepth) break;
    GLuint renderbuffer = 0;
    genRenderbuffers_(1, &renderbuffer);
    renderbuffers->push_back(renderbuffer);
    bindRenderbuffer_(kRenderbuffer, renderbuffer);
    storage(format);
    framebufferRenderbuffer_(kFramebuffer, attachment, kRenderbuffer, renderbuffer);
  }
  bindRenderbuffer_(kRenderbuffer, 0);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::string kind = samples > 0 ? " framebuffer of " + std::to_string(samples) + " samples" : " framebuffer";
  // Undoes this call alone. In Create the resolved framebuffer has put one renderbuffer in the
  // list, so the index is 1; the multisampled one adds two. If it fails, those two are deleted and
  // the list shrinks back to one, which Create still needs in order to discard the resolved
  // framebuffer.
  auto discard = [&] {
    std::vector<GLuint> mine(renderbuffers->begin() + std::ptrdiff_t(firstRenderbuffer), renderbuffers->end());
    renderbuffers->resize(firstRenderbuffer);
    Discard(framebuffer, mine);
  };
  // Asked before the completeness check, since running out of memory is a more telling reason than
  // an incomplete object.
  if (const GLenum glError = glGetError(); glError != GL_NO_ERROR) {
    discard();
    Fail(error, "offscreen OpenGL: could not allocate a " + size + kind + ": " +
                    (glError == GL_OUT_OF_MEMORY ? std::string("out of memory") : "GL error " + Hex(glError)));
    return 0;
  }
  if (const GLenum status = checkFramebufferStatus_(kFramebuffer); status != kFramebufferComplete) {
    discard();
    Fail(error, "offscreen OpenGL: the " + size + kind + " object is incomplete: " + StatusText(status));
    return 0;
  }
  // Draw and read buffers are state of the bound framebuffer object, so this has to happen while
  // it is bound.
  glDrawBuffer(kColorAttachment0);
  glReadBuffer(kColorAttachment0);
  return framebuffer;
}

// Leaves the context's own drawable bound. Renderbuffers go after the framebuffer they were
// attached to.
void TOffscreenFramebuffer::Discard(GLuint framebuffer, const std::vector<GLuint>& renderbuffers) {
  bindFramebuffer_(kFramebuffer, 0);
  deleteFramebuffers_(1, &framebuffer);
  if (!renderbuffers.empty()) deleteRenderbuffers_(GLsizei(renderbuffers.size()), renderbuffers.data());
}

bool TOffscreenFramebuffer::Create(TGlProcLoader loader, int width, int height, int samples, std::string* error) {
  // Reset before the size check, so that a picture that is too large isn't reported as a lack of
  // framebuffer objects, which would let the context's own drawable stand in.
  notOffered_ = false;
  samples_ = 0;
  // Before any allocation: a size the renderer can't give fails here, not in the drawing.
  if (std::string problem = SizeProblem(width, height); !problem.empty()) return Fail(error, problem);
  // The core names (GL 3.0, ARB_framebuffer_object) or the EXT ones, where the context offers them:
  // a loader may hand out entry points that the context does not support.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // This may be null, which ExtensionListHas takes as an empty list.
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // atoi stops at the first character that is no digit, so "3.1" gives 3 and "2.1" gives 2.
  const bool core = version && std::atoi(version) >= 3;
  const bool coreNames = (core || ExtensionListHas(extensions, "GL_ARB_framebuffer_object")) && Load(loader, "");
  // The EXT names are also tried when the core ones were announced but didn't all load.
  const bool loaded = coreNames || (ExtensionListHas(extensions, "GL_EXT_framebuffer_object") && Load(loader, "EXT"));
  if (!loaded) {
    notOffered_ = true;
    return Fail(error, "offscreen OpenGL: the renderer offers no framebuffer objects (OpenGL " +
                           std::string(version ? version : "?") + ")");
  }
  // Multisampled where it can be had: drawn into the first, resolved into the second. A renderer
  // that can't (or can't at this size) draws single-sampled instead.
  const int most = samples > 0 ? MaxSamples(loader, core && coreNames, extensions) : 0;
  if (most > 0) {
    // The request is capped, not refused: 16 wanted with a limit of 8 gives 8, while 4 stays 4.
    const int wanted = samples < most ? samples : most;
    std::vector<GLuint> renderbuffers;
    // The resolve target is made first, so that the multisampled framebuffer is the one left bound
    // for drawing. Neither passes on an error, because a failure here only leads to the
    // single-sampled attempt below.
    const GLuint resolved = MakeFramebuffer(width, height, 0, false, &renderbuffers, nullptr);
    const GLuint multisampled = resolved ? MakeFramebuffer(width, height, wanted, true, &renderbuffers, nullptr) : 0;
    if (multisampled) {
      resolved_ = resolved, framebuffer_ = multisampled, samples_ = wanted;
      return true;
    }
    // A failed second framebuffer has already taken its own renderbuffers out of the list, so only
    // those of the resolve target are left.
    if (resolved) Discard(resolved, renderbuffers);
  }
  std::vector<GLuint> renderbuffers;
  // The last attempt, so its error does reach the caller. On failure framebuffer_ becomes 0, which
  // turns Bind into a no-op.
  framebuffer_ = MakeFramebuffer(width, height, 0, true, &renderbuffers, error);
  return framebuffer_ != 0;
}

void TOffscreenFramebuffer::Bind() const {
  if (framebuffer_) bindFramebuffer_(kFramebuffer, framebuffer_);
}

// glReadPixels can't read a multisampled framebuffer, so its samples are first resolved by a blit
// between equal rectangles into the single-sampled one.
std::vector<std::uint8_t> TOffscreenFramebuffer::Read(int width, int height) const {
  if (resolved_) {
    // The scissor test would clip the resolve as it clips drawing.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    bindFramebuffer_(kReadFramebuffer, framebuffer_);
    bindFramebuffer_(kDrawFramebuffer, resolved_);
    blitFramebuffer_(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    bindFramebuffer_(kReadFramebuffer, resolved_);
  } else if (framebuffer_) {
    bindFramebuffer_(kReadFramebuffer, framebuffer_);  // drawing may have bound another
  }
  glFinish();
  const size_t rowBytes = size_t(width) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * size_t(height));
  // Saves the caller's pixel-store settings, which the matching pop restores.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // Rows must be packed tightly to fit the buffer: with an alignment of 8 left behind, a row of 3
  // pixels (12 bytes) would take 16 and the read would run past the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glPopClientAttrib();
  if (resolved_) bindFramebuffer_(kFramebuffer, framebuffer_);  // drawing goes on into the multisampled one

  // GL's first row is the bottom one.
  std::vector<std::uint8_t> topDown(bottomUp.size());
  // With a height of 3, rows 0, 1 and 2 of the result come from GL rows 2, 1 and 0.
  for (int row = 0; row < height; ++row)
    std::copy_n(bottomUp.data() + size_t(height - 1 - row) * rowBytes, rowBytes, topDown.data() + size_t(row) * rowBytes);
  return topDown;
}

// The context has to come first, because the binding is made in whichever context is current.
void TFramebufferOffscreenGL::MakeCurrent() {
  MakeContextCurrent();
  framebuffer_.Bind();
}

std::vector<std::uint8_t> TFramebufferOffscreenGL::ReadPixels() {
  if (!ContextIsCurrent()) MakeCurrent();
  return framebuffer_.Read(Width(), Height());
}

// Failure is forgiven only when framebuffer objects are missing and the backend accepts its own
// drawable; a failed size check or allocation still counts. In the forgiven case nothing is bound,
// and Bind and Read work on that drawable.
bool TFramebufferOffscreenGL::CreateFramebuffer(TGlProcLoader loader, bool ownDrawableWillDo, std::string* error) {
  if (!framebuffer_.Create(loader, Width(), Height(), samples_, error) &&
      !(framebuffer_.NotOffered() && ownDrawableWillDo))
    return false;
  // A context's initial viewport follows its own drawable, whose size may differ from the
  // framebuffer's.
  glViewport(0, 0, Width(), Height());
  return true;
}
