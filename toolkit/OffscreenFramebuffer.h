// What the offscreen contexts of every backend share: the framebuffer object they draw into, with
// the check of its size against the renderer's limits, and reading the picture back. Each
// backend supplies only its context (CreateBackendOffscreenGL, Backend.h).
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

// An RGBA8 colour and a 24-bit depth renderbuffer in a framebuffer object of the current context.
// Destroying the context frees it.
class TOffscreenFramebuffer {
 public:
  // Makes it, bound, in the current context, after checking the size against the renderer's
  // limits before any allocation. False with why in *error (may be nullptr).
  bool Create(TGlProcLoader loader, int width, int height, std::string* error);
  // After a Create that failed: whether it failed only because the renderer has no framebuffer
  // objects, so that a drawable of the context's own may stand in.
  bool NotOffered() const { return notOffered_; }

  // Binds it for drawing and reading. Nothing happens when it was not made.
  void Bind() const;
  // The picture in it (or, when it was not made, in the context's own drawable): RGBA, 8 bits a
  // channel, top row first, whatever pixel-store state the drawing code left behind. Waits for
  // the drawing to finish.
  std::vector<std::uint8_t> Read(int width, int height) const;

 private:
  using TGenProc = void(APIENTRY*)(GLsizei, GLuint*);
  using TBindProc = void(APIENTRY*)(GLenum, GLuint);
  using TStorageProc = void(APIENTRY*)(GLenum, GLenum, GLsizei, GLsizei);
  using TAttachProc = void(APIENTRY*)(GLenum, GLenum, GLenum, GLuint);
  using TStatusProc = GLenum(APIENTRY*)(GLenum);
  bool Load(TGlProcLoader loader, const std::string& suffix);

  TGenProc genFramebuffers_ = nullptr, genRenderbuffers_ = nullptr;
  TBindProc bindFramebuffer_ = nullptr, bindRenderbuffer_ = nullptr;
  TStorageProc renderbufferStorage_ = nullptr;
  TAttachProc framebufferRenderbuffer_ = nullptr;
  TStatusProc checkFramebufferStatus_ = nullptr;
  GLuint framebuffer_ = 0;
  bool notOffered_ = false;
};
