// TOffscreenGL on WGL: a context on a hidden top-level window, drawing into a framebuffer object
// with an RGBA8 colour and a 24-bit depth renderbuffer.
//
// WGL makes contexts only for a window's device context, so a window is needed even though
// nothing is shown; under Wine it needs an X display as well (without one no window is made and
// SetPixelFormat fails). The window's own buffer is not drawn into: its size and visibility do
// not matter.
#include <GL/gl.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "OffscreenGL.h"
#include "OffscreenReadback.h"

namespace {

// GL 3.0 and ARB_framebuffer_object names; the EXT entry points take the same values.
constexpr GLenum kFramebuffer = 0x8D40, kReadFramebuffer = 0x8CA8, kRenderbuffer = 0x8D41,
                 kColorAttachment0 = 0x8CE0, kDepthAttachment = 0x8D00, kDepthComponent24 = 0x81A6,
                 kFramebufferComplete = 0x8CD5;

using TGenProc = void(APIENTRY*)(GLsizei, GLuint*);
using TBindProc = void(APIENTRY*)(GLenum, GLuint);
using TStorageProc = void(APIENTRY*)(GLenum, GLenum, GLsizei, GLsizei);
using TAttachProc = void(APIENTRY*)(GLenum, GLenum, GLenum, GLuint);
using TStatusProc = GLenum(APIENTRY*)(GLenum);

// Framebuffer-object entry points, which opengl32.dll exports only through wglGetProcAddress:
// the core names or the EXT ones.
struct TFramebufferFunctions {
  TGenProc GenFramebuffers = nullptr, GenRenderbuffers = nullptr;
  TBindProc BindFramebuffer = nullptr, BindRenderbuffer = nullptr;
  TStorageProc RenderbufferStorage = nullptr;
  TAttachProc FramebufferRenderbuffer = nullptr;
  TStatusProc CheckFramebufferStatus = nullptr;

  bool Load(const std::string& suffix) {
    auto get = [&suffix](const char* name) {
      return reinterpret_cast<void*>(wglGetProcAddress((name + suffix).c_str()));
    };
    GenFramebuffers = reinterpret_cast<TGenProc>(get("glGenFramebuffers"));
    GenRenderbuffers = reinterpret_cast<TGenProc>(get("glGenRenderbuffers"));
    BindFramebuffer = reinterpret_cast<TBindProc>(get("glBindFramebuffer"));
    BindRenderbuffer = reinterpret_cast<TBindProc>(get("glBindRenderbuffer"));
    RenderbufferStorage = reinterpret_cast<TStorageProc>(get("glRenderbufferStorage"));
    FramebufferRenderbuffer = reinterpret_cast<TAttachProc>(get("glFramebufferRenderbuffer"));
    CheckFramebufferStatus = reinterpret_cast<TStatusProc>(get("glCheckFramebufferStatus"));
    return GenFramebuffers && GenRenderbuffers && BindFramebuffer && BindRenderbuffer && RenderbufferStorage &&
           FramebufferRenderbuffer && CheckFramebufferStatus;
  }
};

constexpr char kWindowClass[] = "ZindleClockOffscreenGL";

bool RegisterWindowClass() {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC;  // the context keeps its device context for the window's life
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

class TOffscreenWgl final : public TOffscreenGL {
 public:
  TOffscreenWgl(int width, int height) : width_(width), height_(height) {}
  ~TOffscreenWgl() override;

  bool Initialize(std::string* error);
  void MakeCurrent() override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::vector<std::uint8_t> ReadPixels() override;

 private:
  bool CreateContext(std::string* error);
  bool CreateFramebuffer(std::string* error);

  int width_, height_;
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
  TFramebufferFunctions fbo_;
  GLuint framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
};

TOffscreenWgl::~TOffscreenWgl() {
  // Destroying the context frees its framebuffer objects; another current context stays so.
  if (context_ && wglGetCurrentContext() == context_) wglMakeCurrent(nullptr, nullptr);
  if (context_) wglDeleteContext(context_);
  if (dc_) ReleaseDC(window_, dc_);
  if (window_) DestroyWindow(window_);
}

bool TOffscreenWgl::CreateContext(std::string* error) {
  if (!RegisterWindowClass()) {
    *error = "offscreen OpenGL: could not register a window class (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  window_ = CreateWindowExA(WS_EX_TOOLWINDOW, kWindowClass, "", WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                            16, 16, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window_) {
    *error = "offscreen OpenGL: could not create a window (error " + std::to_string(GetLastError()) +
             "); under Wine, is DISPLAY set?";
    return false;
  }
  dc_ = GetDC(window_);
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 32;
  format.cAlphaBits = 8;
  format.cDepthBits = 24;
  const int chosen = dc_ ? ChoosePixelFormat(dc_, &format) : 0;
  if (!chosen || !SetPixelFormat(dc_, chosen, &format)) {
    *error = "offscreen OpenGL: no pixel format with OpenGL (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  context_ = wglCreateContext(dc_);
  if (!context_ || !wglMakeCurrent(dc_, context_)) {
    *error = "offscreen OpenGL: could not create an OpenGL context (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  return true;
}

bool TOffscreenWgl::CreateFramebuffer(std::string* error) {
  // Before any allocation: a size the renderer can't give fails here, not in the drawing.
  if (std::string problem = OffscreenSizeProblem(width_, height_); !problem.empty()) {
    *error = problem;
    return false;
  }
  if (!fbo_.Load("") && !fbo_.Load("EXT")) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    *error = "offscreen OpenGL: the renderer offers no framebuffer objects (OpenGL " +
             std::string(version ? version : "?") + ")";
    return false;
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  fbo_.GenFramebuffers(1, &framebuffer_);
  fbo_.BindFramebuffer(kFramebuffer, framebuffer_);
  fbo_.GenRenderbuffers(1, &colorBuffer_);
  fbo_.BindRenderbuffer(kRenderbuffer, colorBuffer_);
  fbo_.RenderbufferStorage(kRenderbuffer, GL_RGBA8, width_, height_);
  fbo_.FramebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, colorBuffer_);
  fbo_.GenRenderbuffers(1, &depthBuffer_);
  fbo_.BindRenderbuffer(kRenderbuffer, depthBuffer_);
  fbo_.RenderbufferStorage(kRenderbuffer, kDepthComponent24, width_, height_);
  fbo_.FramebufferRenderbuffer(kFramebuffer, kDepthAttachment, kRenderbuffer, depthBuffer_);
  fbo_.BindRenderbuffer(kRenderbuffer, 0);
  if (const GLenum glError = glGetError(); glError != GL_NO_ERROR) {
    *error = "offscreen OpenGL: could not allocate a " + Size(width_, height_) + " framebuffer: " +
             (glError == GL_OUT_OF_MEMORY ? std::string("out of memory") : "GL error " + std::to_string(glError));
    return false;
  }
  if (const GLenum status = fbo_.CheckFramebufferStatus(kFramebuffer); status != kFramebufferComplete) {
    *error = "offscreen OpenGL: the " + Size(width_, height_) + " framebuffer object is incomplete (status " +
             std::to_string(status) + ")";
    return false;
  }
  glDrawBuffer(kColorAttachment0);
  glReadBuffer(kColorAttachment0);
  return true;
}

bool TOffscreenWgl::Initialize(std::string* error) {
  if (!CreateContext(error) || !CreateFramebuffer(error)) return false;
  glViewport(0, 0, width_, height_);
  return true;
}

void TOffscreenWgl::MakeCurrent() {
  wglMakeCurrent(dc_, context_);
  fbo_.BindFramebuffer(kFramebuffer, framebuffer_);
}

std::vector<std::uint8_t> TOffscreenWgl::ReadPixels() {
  if (wglGetCurrentContext() != context_) MakeCurrent();
  fbo_.BindFramebuffer(kReadFramebuffer, framebuffer_);
  return ReadFramebufferTopDown(width_, height_);
}

}  // namespace

std::unique_ptr<TOffscreenGL> TOffscreenGL::Create(int width, int height, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  if (width <= 0 || height <= 0) {
    *error = "offscreen OpenGL: the size must be positive, not " + Size(width, height);
    return nullptr;
  }
  auto gl = std::make_unique<TOffscreenWgl>(width, height);
  if (!gl->Initialize(error)) return nullptr;
  error->clear();
  return gl;
}
