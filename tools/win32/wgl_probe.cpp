// Finds out what OpenGL through WGL does on this system (made for Wine on Xvfb): a context on a
// top-level window, on a child window in several set-ups, offscreen through a framebuffer object
// in a hidden window, and the frame rate of a trivial loop.
//
//   wgl_probe info                       renderer, version, swap-interval entry
//   wgl_probe top [SECONDS]              GL in a top-level window "WGL top"
//   wgl_probe top-with-child [SECONDS]   the same with a child control (a white box) in it
//   wgl_probe child VARIANT [SECONDS]    GL in a WS_CHILD window of a top-level window "WGL child"
//       VARIANT: plain | clip (parent WS_CLIPCHILDREN, child WS_CLIPSIBLINGS)
//                | setparent (pixel format set while top-level, then SetParent + WS_CHILD)
//                | parentgl (the parent gets a GL pixel format too, and WS_CLIPCHILDREN)
//                | readback (GL into an FBO of a hidden window, copied into the child with GDI)
//                | foreign HWND (the child goes into another process's window)
//                | foreign-setparent HWND (made a popup, then SetParent into that window)
//   wgl_probe gdi-child VARIANT [SECONDS]  the same child, painted with GDI only (no GL)
//   wgl_probe offscreen FILE.ppm         hidden window + FBO, glReadPixels into FILE.ppm
//   wgl_probe fps [SECONDS]              frames per second, swap interval 0 and (if any) 1
//
// The picture: clears to blue (0.2, 0.4, 0.8), draws a red-green-blue triangle and a grey GLU
// sphere in its middle. Prints findings on stdout, one "key: value" a line.
#include <GL/gl.h>
#include <GL/glu.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

typedef BOOL(WINAPI* SwapIntervalProc)(int);
typedef const char*(WINAPI* ExtensionsStringProc)(void);
typedef void(APIENTRY* GenProc)(GLsizei, GLuint*);
typedef void(APIENTRY* BindProc)(GLenum, GLuint);
typedef void(APIENTRY* StorageProc)(GLenum, GLenum, GLsizei, GLsizei);
typedef void(APIENTRY* AttachProc)(GLenum, GLenum, GLenum, GLuint);
typedef GLenum(APIENTRY* StatusProc)(GLenum);

constexpr GLenum kFramebuffer = 0x8D40, kRenderbuffer = 0x8D41, kColorAttachment0 = 0x8CE0, kDepthAttachment = 0x8D00,
                 kDepthComponent24 = 0x81A6, kComplete = 0x8CD5;

// An extension entry point as its own type (through void*, as PROC fits no real signature).
template <class Function>
Function Entry(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

void Report(const char* key, const std::string& value) {
  std::printf("%s: %s\n", key, value.c_str());
  std::fflush(stdout);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // GL paints everything; a GDI erase would flicker over it
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterClasses() {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = "WglProbe";
  RegisterClassA(&windowClass);
  windowClass.hbrBackground = (HBRUSH)GetStockObject(DKGRAY_BRUSH);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpszClassName = "WglProbeParent";
  RegisterClassA(&windowClass);
}

std::string Hex(unsigned long value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", value);
  return text;
}

// Pixel format and context on the window's DC; the context is made current.
HGLRC CreateContext(HWND window) {
  HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR format = {};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 24;
  format.cDepthBits = 24;
  format.iLayerType = PFD_MAIN_PLANE;
  const int index = ChoosePixelFormat(dc, &format);
  if (!index || !SetPixelFormat(dc, index, &format)) {
    Report("pixel-format", "failed " + Hex(GetLastError()));
    return nullptr;
  }
  HGLRC context = wglCreateContext(dc);
  if (!context || !wglMakeCurrent(dc, context)) {
    Report("context", "failed " + Hex(GetLastError()));
    return nullptr;
  }
  return context;
}

void DrawPicture(int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60.0, height > 0 ? double(width) / height : 1.0, 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);
  glDisable(GL_DEPTH_TEST);
  glBegin(GL_TRIANGLES);
  glColor3f(1, 0, 0);
  glVertex3f(-1.2f, -1.0f, 0);
  glColor3f(0, 1, 0);
  glVertex3f(1.2f, -1.0f, 0);
  glColor3f(0, 0, 1);
  glVertex3f(0, 1.2f, 0);
  glEnd();
  glColor3f(0.6f, 0.6f, 0.6f);
  GLUquadric* sphere = gluNewQuadric();
  gluSphere(sphere, 0.25, 16, 12);
  gluDeleteQuadric(sphere);
}

void ClientSize(HWND window, int* width, int* height) {
  RECT rect;
  GetClientRect(window, &rect);
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
}

// Draws into the window until it closes or the seconds run out.
void RunLoop(HWND window, double seconds) {
  const DWORD end = GetTickCount() + DWORD(seconds * 1000);
  HDC dc = GetDC(window);
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    int width, height;
    ClientSize(window, &width, &height);
    DrawPicture(width, height);
    SwapBuffers(dc);
    if (seconds > 0 && GetTickCount() > end) return;
    Sleep(20);
  }
}

void ReportContext() {
  Report("renderer", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  Report("version", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  Report("vendor", reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
  auto extensions = Entry<ExtensionsStringProc>("wglGetExtensionsStringEXT");
  const std::string wglExtensions = extensions ? extensions() : "";
  Report("WGL_EXT_swap_control",
         wglExtensions.find("WGL_EXT_swap_control") != std::string::npos ? "listed" : "not listed");
  Report("wglSwapIntervalEXT", wglGetProcAddress("wglSwapIntervalEXT") ? "present" : "absent");
  Report("glGenFramebuffers", wglGetProcAddress("glGenFramebuffers") ? "present" : "absent");
  Report("glGenFramebuffersEXT", wglGetProcAddress("glGenFramebuffersEXT") ? "present" : "absent");
}

HWND TopWindow(const char* title, DWORD extraStyle) {
  HWND window = CreateWindowExA(0, "WglProbe", title, WS_OVERLAPPEDWINDOW | extraStyle, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  return window;
}

int Info() {
  HWND window = TopWindow("WGL info", 0);
  if (!CreateContext(window)) return 1;
  ReportContext();
  return 0;
}

int Top(double seconds, bool withChild) {
  HWND window = TopWindow("WGL top", 0);
  ShowWindow(window, SW_SHOW);
  if (withChild)  // a visible child control in the lower right corner, as a form might have
    CreateWindowExA(0, "STATIC", "child", WS_CHILD | WS_VISIBLE | SS_WHITERECT, 300, 200, 60, 40, window, nullptr,
                    GetModuleHandleA(nullptr), nullptr);
  if (!CreateContext(window)) return 1;
  ReportContext();
  RunLoop(window, seconds);
  return 0;
}

// A framebuffer object of the given size, bound, on the current context.
bool CreateFramebuffer(int width, int height) {
  auto genFramebuffers = Entry<GenProc>("glGenFramebuffers");
  auto bindFramebuffer = Entry<BindProc>("glBindFramebuffer");
  auto genRenderbuffers = Entry<GenProc>("glGenRenderbuffers");
  auto bindRenderbuffer = Entry<BindProc>("glBindRenderbuffer");
  auto renderbufferStorage = Entry<StorageProc>("glRenderbufferStorage");
  auto attach = Entry<AttachProc>("glFramebufferRenderbuffer");
  auto status = Entry<StatusProc>("glCheckFramebufferStatus");
  if (!genFramebuffers || !bindFramebuffer || !genRenderbuffers || !bindRenderbuffer || !renderbufferStorage ||
      !attach || !status) {
    Report("fbo", "entry points missing");
    return false;
  }
  GLuint framebuffer, buffers[2];
  genFramebuffers(1, &framebuffer);
  bindFramebuffer(kFramebuffer, framebuffer);
  genRenderbuffers(2, buffers);
  bindRenderbuffer(kRenderbuffer, buffers[0]);
  renderbufferStorage(kRenderbuffer, GL_RGBA8, width, height);
  attach(kFramebuffer, kColorAttachment0, kRenderbuffer, buffers[0]);
  bindRenderbuffer(kRenderbuffer, buffers[1]);
  renderbufferStorage(kRenderbuffer, kDepthComponent24, width, height);
  attach(kFramebuffer, kDepthAttachment, kRenderbuffer, buffers[1]);
  const GLenum result = status(kFramebuffer);
  Report("fbo", result == kComplete ? "complete" : "incomplete " + Hex(result));
  return result == kComplete;
}

bool RenderOffscreen(int width, int height, std::vector<unsigned char>* pixels) {
  HWND window = TopWindow("WGL offscreen", 0);  // never shown
  if (!CreateContext(window)) return false;
  ReportContext();
  if (!CreateFramebuffer(width, height)) return false;
  DrawPicture(width, height);
  glFinish();
  pixels->resize(size_t(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels->data());
  Report("gl-error", Hex(glGetError()));
  return true;
}

// Shows a bottom-up BGRA picture in the window with GDI.
void ShowPixels(HWND window, const std::vector<unsigned char>& pixels, int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: bottom-up, as glReadPixels delivers rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = GetDC(window);
  SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(window, dc);
}

// GL renders into a framebuffer object of a hidden top-level window; each frame is read back
// and drawn into the child with GDI.
void RunReadbackLoop(HWND child, double seconds) {
  int width, height;
  ClientSize(child, &width, &height);
  HWND hidden = TopWindow("WGL readback", 0);
  if (!CreateContext(hidden) || !CreateFramebuffer(width, height)) return;
  std::vector<unsigned char> pixels(size_t(width) * height * 4);
  const DWORD end = GetTickCount() + DWORD(seconds * 1000);
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return;
      DispatchMessageA(&message);
    }
    DrawPicture(width, height);
    glReadPixels(0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels.data());
    ShowPixels(child, pixels, width, height);
    if (seconds > 0 && GetTickCount() > end) return;
    Sleep(20);
  }
}

// Paints with GDI only: blue with a grey disc.
void RunGdiLoop(HWND child, double seconds) {
  const DWORD end = GetTickCount() + DWORD(seconds * 1000);
  HBRUSH blue = CreateSolidBrush(RGB(51, 102, 204));
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return;
      DispatchMessageA(&message);
    }
    int width, height;
    ClientSize(child, &width, &height);
    HDC dc = GetDC(child);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, blue);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Ellipse(dc, width / 2 - 20, height / 2 - 20, width / 2 + 20, height / 2 + 20);
    ReleaseDC(child, dc);
    if (seconds > 0 && GetTickCount() > end) return;
    Sleep(50);
  }
}

int Child(const std::string& variant, HWND foreignParent, bool gdiOnly, double seconds) {
  HWND parent = foreignParent;
  const bool clip = variant == "clip" || variant == "parentgl";
  if (!parent) {
    parent = CreateWindowExA(0, "WglProbeParent", "WGL child", WS_OVERLAPPEDWINDOW | (clip ? WS_CLIPCHILDREN : 0), 0, 0,
                             400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(parent, SW_SHOW);
  }
  if (variant == "parentgl") {
    // The parent gets a GL pixel format too (and one cleared frame), though the picture is
    // drawn in the child.
    if (!CreateContext(parent)) return 1;
    glClearColor(0.3f, 0.3f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(GetDC(parent));
  }
  int width, height;
  ClientSize(parent, &width, &height);
  HWND child;
  if (variant == "setparent" || variant == "foreign-setparent") {
    child = CreateWindowExA(0, "WglProbe", "child", WS_POPUP, 0, 0, width - 40, height - 40, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    if (!gdiOnly && !CreateContext(child)) return 1;
    SetWindowLongA(child, GWL_STYLE, WS_CHILD | WS_CLIPSIBLINGS);
    SetParent(child, parent);
    SetWindowPos(child, nullptr, 20, 20, width - 40, height - 40, SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  } else {
    child = CreateWindowExA(0, "WglProbe", "child", WS_CHILD | WS_VISIBLE | (clip ? WS_CLIPSIBLINGS : 0), 20, 20,
                            width - 40, height - 40, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  Report("child", std::to_string(reinterpret_cast<uintptr_t>(child)));
  RECT onScreen;
  GetWindowRect(child, &onScreen);
  Report("child-rect", std::to_string(onScreen.left) + "," + std::to_string(onScreen.top) + " " +
                           std::to_string(onScreen.right - onScreen.left) + "x" +
                           std::to_string(onScreen.bottom - onScreen.top));
  Report("child-visible", IsWindowVisible(child) ? "yes" : "no");
  HDC probeDc = GetDC(child);
  RECT clipBox;
  const int clipKind = GetClipBox(probeDc, &clipBox);
  Report("child-clip", std::to_string(clipKind) + " " + std::to_string(clipBox.left) + "," +
                           std::to_string(clipBox.top) + " " + std::to_string(clipBox.right) + "," +
                           std::to_string(clipBox.bottom));
  ReleaseDC(child, probeDc);
  if (gdiOnly) {
    RunGdiLoop(child, seconds);
  } else if (variant == "readback") {
    RunReadbackLoop(child, seconds);
  } else {
    if (variant != "setparent" && variant != "foreign-setparent" && !CreateContext(child)) return 1;
    RunLoop(child, seconds);
  }
  return 0;
}

int Offscreen(const char* path) {
  const int width = 320, height = 240;
  std::vector<unsigned char> pixels;
  if (!RenderOffscreen(width, height, &pixels)) return 1;
  FILE* file = std::fopen(path, "wb");
  if (!file) return 1;
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  for (int row = height - 1; row >= 0; --row) std::fwrite(&pixels[size_t(row) * width * 3], 1, size_t(width) * 3, file);
  std::fclose(file);
  auto at = [&](int x, int y) {
    const unsigned char* p = &pixels[(size_t(height - 1 - y) * width + x) * 3];
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  Report("corner", at(2, 2));
  Report("centre", at(width / 2, height / 2));
  return 0;
}

double FramesPerSecond(HWND window, double seconds) {
  HDC dc = GetDC(window);
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  int frames = 0;
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    int width, height;
    ClientSize(window, &width, &height);
    DrawPicture(width, height);
    SwapBuffers(dc);
    ++frames;
    QueryPerformanceCounter(&now);
    const double elapsed = double(now.QuadPart - start.QuadPart) / frequency.QuadPart;
    if (elapsed >= seconds) return frames / elapsed;
  }
}

int Fps(double seconds) {
  HWND window = TopWindow("WGL fps", 0);
  ShowWindow(window, SW_SHOW);
  if (!CreateContext(window)) return 1;
  auto swapInterval = Entry<SwapIntervalProc>("wglSwapIntervalEXT");
  for (int interval : {0, 1}) {
    if (!swapInterval) {
      if (interval) break;
    } else if (!swapInterval(interval)) {
      Report("swap-interval", "wglSwapIntervalEXT(" + std::to_string(interval) + ") failed");
      continue;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", FramesPerSecond(window, seconds));
    Report(("fps-interval-" + std::to_string(interval)).c_str(), text);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  RegisterClasses();
  const std::string mode = argc > 1 ? argv[1] : "info";
  if (mode == "info") return Info();
  if (mode == "top") return Top(argc > 2 ? std::atof(argv[2]) : 0, false);
  if (mode == "top-with-child") return Top(argc > 2 ? std::atof(argv[2]) : 0, true);
  if ((mode == "child" || mode == "gdi-child") && argc > 2) {
    const std::string variant = argv[2];
    const bool gdiOnly = mode == "gdi-child";
    if (variant == "foreign" || variant == "foreign-setparent")
      return argc > 3 ? Child(variant, reinterpret_cast<HWND>(std::strtoull(argv[3], nullptr, 10)), gdiOnly,
                              argc > 4 ? std::atof(argv[4]) : 0)
                      : 2;
    return Child(variant, nullptr, gdiOnly, argc > 3 ? std::atof(argv[3]) : 0);
  }
  if (mode == "offscreen" && argc > 2) return Offscreen(argv[2]);
  if (mode == "fps") return Fps(argc > 2 ? std::atof(argv[2]) : 3);
  std::fprintf(stderr,
               "usage: wgl_probe info | top [S] | top-with-child [S] | offscreen FILE.ppm | fps [S]\n"
               "       wgl_probe child|gdi-child plain|clip|setparent|parentgl|readback [S]\n"
               "       wgl_probe child|gdi-child foreign|foreign-setparent HWND [S]\n");
  return 2;
}
