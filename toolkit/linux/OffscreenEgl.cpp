// TOffscreenGL on EGL: no window and no X server.
//
// The display comes from Mesa's surfaceless platform when it is offered, else from the EGL device
// platform, else from the default display. The context is desktop OpenGL with the compatibility
// profile (fixed function, display lists, GLU) and draws into a framebuffer object with an RGBA8
// colour and a 24-bit depth renderbuffer. Where no surfaceless context can be made, a pbuffer of
// the same size is the drawable instead.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdint>
#include <string>

#include "Backend.h"
#include "OffscreenFramebuffer.h"
#include "OffscreenGL.h"

namespace {

// The EGL display is opened once and kept for the life of the process: EGL hands out the same
// handle for the same platform to every context, eglTerminate would pull it from under the
// others, and Mesa's software driver is costly to load again.
struct TSharedDisplay {
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string platform;  // which route gave the display, for messages
};
TSharedDisplay sharedDisplay;

std::string EglErrorText(EGLint code) {
  switch (code) {
    case EGL_SUCCESS: return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE: return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP: return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST: return "EGL_CONTEXT_LOST";
    default: return "EGL error " + std::to_string(code);
  }
}

std::string LastEglError() { return EglErrorText(eglGetError()); }

// Tries one display; on success it is initialised.
bool InitializeDisplay(EGLDisplay display) {
  if (display == EGL_NO_DISPLAY) return false;
  EGLint major = 0, minor = 0;
  return eglInitialize(display, &major, &minor) == EGL_TRUE;
}

// Opens the process's EGL display, or finds it open. Returns false with a message.
bool AcquireDisplay(std::string* error) {
  if (sharedDisplay.display != EGL_NO_DISPLAY) return true;
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  std::string tried;

  if (getPlatformDisplay && ExtensionListHas(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (InitializeDisplay(display)) {
      sharedDisplay = {display, "surfaceless"};
      return true;
    }
    tried += " surfaceless (" + LastEglError() + ")";
  }

  auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  if (getPlatformDisplay && queryDevices && ExtensionListHas(clientExtensions, "EGL_EXT_platform_device")) {
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    if (queryDevices(8, devices, &count)) {
      for (EGLint i = 0; i < count; ++i) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (InitializeDisplay(display)) {
          sharedDisplay = {display, "device"};
          return true;
        }
      }
    }
    tried += " device (" + LastEglError() + ")";
  }

  EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (InitializeDisplay(display)) {
    sharedDisplay = {display, "default"};
    return true;
  }
  tried += " default (" + LastEglError() + ")";
  *error = "offscreen OpenGL: no EGL display could be opened; tried" + tried;
  return false;
}

class TOffscreenEgl final : public TFramebufferOffscreenGL {
 public:
  TOffscreenEgl(int width, int height, int samples) : TFramebufferOffscreenGL(width, height, samples) {}
  ~TOffscreenEgl() override;

  bool Initialize(std::string* error);

 private:
  void MakeContextCurrent() override { eglMakeCurrent(display_, surface_, surface_, context_); }
  bool ContextIsCurrent() const override { return eglGetCurrentContext() == context_; }
  bool ChooseConfig(EGLint surfaceType, EGLConfig* config);
  bool CreateContext(EGLConfig config);

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;  // only on the pbuffer route
};

TOffscreenEgl::~TOffscreenEgl() {
  if (display_ == EGL_NO_DISPLAY) return;
  // Destroying the context frees its framebuffer objects; only a current context must be let go
  // of first. Another context that is current stays current.
  if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_)
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
}

bool TOffscreenEgl::ChooseConfig(EGLint surfaceType, EGLConfig* config) {
  const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                               EGL_SURFACE_TYPE, surfaceType,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                               EGL_DEPTH_SIZE, 24,
                               EGL_NONE};
  EGLint count = 0;
  return eglChooseConfig(display_, attributes, config, 1, &count) && count > 0;
}

bool TOffscreenEgl::CreateContext(EGLConfig config) {
  const char* extensions = eglQueryString(display_, EGL_EXTENSIONS);
  if (ExtensionListHas(extensions, "EGL_KHR_create_context")) {
    // Asking for the compatibility profile outright keeps fixed function on drivers whose
    // default would be a core profile.
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK_KHR,
                                    EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT_KHR, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, compatibility);
    if (context_ != EGL_NO_CONTEXT) return true;
  }
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, nullptr);
  return context_ != EGL_NO_CONTEXT;
}

bool TOffscreenEgl::Initialize(std::string* error) {
  if (!AcquireDisplay(error)) return false;
  display_ = sharedDisplay.display;
  const std::string where = " (EGL " + sharedDisplay.platform + " display)";

  if (!eglBindAPI(EGL_OPENGL_API)) {
    *error = "offscreen OpenGL: desktop OpenGL is not available through EGL" + where + ": " + LastEglError();
    return false;
  }

  // Surfaceless first: a context with no drawable, rendering into our framebuffer object.
  EGLConfig config = nullptr;
  const bool surfaceless = ExtensionListHas(eglQueryString(display_, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
  bool current = false;
  if (surfaceless && ChooseConfig(0, &config) && CreateContext(config))
    current = eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;

  // Otherwise a pbuffer of the picture's size is the drawable.
  if (!current) {
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    context_ = EGL_NO_CONTEXT;
    if (!ChooseConfig(EGL_PBUFFER_BIT, &config)) {
      *error = "offscreen OpenGL: no EGL config with desktop OpenGL, RGBA8 and a 24-bit depth buffer" + where;
      return false;
    }
    if (!CreateContext(config)) {
      *error = "offscreen OpenGL: could not create an OpenGL compatibility context" + where + ": " + LastEglError();
      return false;
    }
    // Asked before the pbuffer is made, so that a size it can't have allocates nothing.
    EGLint maxWidth = 0, maxHeight = 0, maxPixels = 0;
    if (eglGetConfigAttrib(display_, config, EGL_MAX_PBUFFER_WIDTH, &maxWidth) &&
        eglGetConfigAttrib(display_, config, EGL_MAX_PBUFFER_HEIGHT, &maxHeight) &&
        eglGetConfigAttrib(display_, config, EGL_MAX_PBUFFER_PIXELS, &maxPixels) &&
        (Width() > maxWidth || Height() > maxHeight || std::int64_t(Width()) * Height() > maxPixels)) {
      *error = "offscreen OpenGL: " + std::to_string(Width()) + "x" + std::to_string(Height()) +
               " is larger than the renderer's limit of " + std::to_string(maxWidth) + "x" +
               std::to_string(maxHeight) + " pixels (" + std::to_string(maxPixels) + " in all)" + where;
      return false;
    }
    const EGLint size[] = {EGL_WIDTH, Width(), EGL_HEIGHT, Height(), EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, size);
    if (surface_ == EGL_NO_SURFACE) {
      *error = "offscreen OpenGL: could not create a " + std::to_string(Width()) + "x" + std::to_string(Height()) +
               " pbuffer" + where + ": " + LastEglError();
      return false;
    }
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
      *error = "offscreen OpenGL: could not make the context current" + where + ": " + LastEglError();
      return false;
    }
  }
  const auto loader = [](const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); };
  return CreateFramebuffer(loader, surface_ != EGL_NO_SURFACE, error);  // the pbuffer may stand in
}

}  // namespace

std::unique_ptr<TOffscreenGL> CreateBackendOffscreenGL(int width, int height, int samples, std::string* error) {
  auto gl = std::make_unique<TOffscreenEgl>(width, height, samples);
  if (!gl->Initialize(error)) return nullptr;
  return gl;
}
