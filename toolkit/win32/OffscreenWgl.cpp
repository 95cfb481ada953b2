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

#include "Backend.h"
#include "OffscreenFramebuffer.h"
#include "OffscreenGL.h"

namespace {

constexpr wchar_t kWindowClass[] = L"ZindleClockOffscreenGL";

bool RegisterWindowClass() {
  static const bool registered = [] {
    WNDCLASSW windowClass{};
    windowClass.style = CS_OWNDC;  // the context keeps its device context for the window's life
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

class TOffscreenWgl final : public TFramebufferOffscreenGL {
 public:
  TOffscreenWgl(int width, int height, int samples) : TFramebufferOffscreenGL(width, height, samples) {}
  ~TOffscreenWgl() override;

  bool Initialize(std::string* error);

 private:
  void MakeContextCurrent() override { wglMakeCurrent(dc_, context_); }
  bool ContextIsCurrent() const override { return wglGetCurrentContext() == context_; }
  bool CreateContext(std::string* error);

  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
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
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                            16, 16, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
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

bool TOffscreenWgl::Initialize(std::string* error) {
  if (!CreateContext(error)) return false;
  // opengl32.dll exports framebuffer objects only through wglGetProcAddress.
  const auto loader = [](const char* name) { return reinterpret_cast<void*>(wglGetProcAddress(name)); };
  return CreateFramebuffer(loader, false, error);
}

}  // namespace

std::unique_ptr<TOffscreenGL> CreateBackendOffscreenGL(int width, int height, int samples, std::string* error) {
  auto gl = std::make_unique<TOffscreenWgl>(width, height, samples);
  if (!gl->Initialize(error)) return nullptr;
  return gl;
}
