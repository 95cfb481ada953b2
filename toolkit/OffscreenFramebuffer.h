// What the offscreen contexts of every backend share: the framebuffer object they draw into, with
// the check of its size against the renderer's limits, multisampling where the renderer has it,
// and reading the picture back. Each backend supplies only its context (CreateBackendOffscreenGL,
// Backend.h).
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenGL.h"

// Whether a space-separated extension list (GL's or EGL's) names the extension.
bool ExtensionListHas(const char* list, const char* name);

// An entry point of the current context by name: eglGetProcAddress, wglGetProcAddress.
using TGlProcLoader = void* (*)(const char* name);

// An RGBA8 colour and a 24-bit depth renderbuffer in a framebuffer object of the current context,
// multisampled where asked and offered; then a second, single-sampled one receives the resolved
// picture before it is read. Destroying the context frees them.
class TOffscreenFramebuffer {
 public:
  // Makes it, bound, in the current context, after checking the size against the renderer's
  // limits before any allocation. samples: as TOffscreenGL::Create takes them. False with why in
  // *error (may be nullptr).
  bool Create(TGlProcLoader loader, int width, int height, int samples, std::string* error);
  // After a Create that failed: whether it failed only because the renderer has no framebuffer
  // objects, so that a drawable of the context's own may stand in.
  bool NotOffered() const { return notOffered_; }
  // Samples a pixel it draws with; 0 when single-sampled.
  int Samples() const { return samples_; }

  // Binds it for drawing and reading. Nothing happens when it was not made.
  void Bind() const;
  // The picture in it (or, when it was not made, in the context's own drawable): RGBA, 8 bits a
  // channel, top row first, whatever pixel-store state the drawing code left behind. Waits for
  // the drawing to finish.
  std::vector<std::uint8_t> Read(int width, int height) const;

  // Makes every later Create act as on a renderer without multisampling, for tests of that path.
  static void HideMultisampling(bool hide);

 private:
  using TGenProc = void(APIENTRY*)(GLsizei, GLuint*);
  using TDeleteProc = void(APIENTRY*)(GLsizei, const GLuint*);
  using TBindProc = void(APIENTRY*)(GLenum, GLuint);
  using TStorageProc = void(APIENTRY*)(GLenum, GLenum, GLsizei, GLsizei);
  using TStorageMultisampleProc = void(APIENTRY*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
  using TAttachProc = void(APIENTRY*)(GLenum, GLenum, GLenum, GLuint);
  using TStatusProc = GLenum(APIENTRY*)(GLenum);
  using TBlitProc = void(APIENTRY*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
  bool Load(TGlProcLoader loader, const std::string& suffix);
  bool LoadMultisample(TGlProcLoader loader, const std::string& suffix);
  // The most samples the renderer gives a renderbuffer, 0 when it can't multisample.
  int MaxSamples(TGlProcLoader loader, bool core, const char* extensions);
  // A framebuffer with a colour and (withDepth) a depth renderbuffer of that many samples, left
  // bound, its renderbuffers added to *renderbuffers; 0 with *error set when it can't be had.
  GLuint MakeFramebuffer(int width, int height, int samples, bool withDepth, std::vector<GLuint>* renderbuffers,
                         std::string* error);
  void Discard(GLuint framebuffer, const std::vector<GLuint>& renderbuffers);

  TGenProc genFramebuffers_ = nullptr, genRenderbuffers_ = nullptr;
  TDeleteProc deleteFramebuffers_ = nullptr, deleteRenderbuffers_ = nullptr;
  TBindProc bindFramebuffer_ = nullptr, bindRenderbuffer_ = nullptr;
  TStorageProc renderbufferStorage_ = nullptr;
  TStorageMultisampleProc renderbufferStorageMultisample_ = nullptr;
  TAttachProc framebufferRenderbuffer_ = nullptr;
  TStatusProc checkFramebufferStatus_ = nullptr;
  TBlitProc blitFramebuffer_ = nullptr;
  GLuint framebuffer_ = 0;  // the one drawn into
  GLuint resolved_ = 0;     // single-sampled, when framebuffer_ is multisampled
  int samples_ = 0;
  bool notOffered_ = false;
};

// An offscreen context that draws into a TOffscreenFramebuffer; a backend adds the context.
class TFramebufferOffscreenGL : public TOffscreenGL {
 public:
  void MakeCurrent() final;
  int Samples() const final { return framebuffer_.Samples(); }
  std::vector<std::uint8_t> ReadPixels() final;

 protected:
  TFramebufferOffscreenGL(int width, int height, int samples) : TOffscreenGL(width, height), samples_(samples) {}
  virtual void MakeContextCurrent() = 0;
  virtual bool ContextIsCurrent() const = 0;
  // With the context current: makes the framebuffer and sets the viewport. ownDrawableWillDo: a
  // renderer without framebuffer objects draws into the context's own drawable instead.
  bool CreateFramebuffer(TGlProcLoader loader, bool ownDrawableWillDo, std::string* error);

 private:
  int samples_;
  TOffscreenFramebuffer framebuffer_;
};
