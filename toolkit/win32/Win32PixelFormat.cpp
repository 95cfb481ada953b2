/*
 * Chooses and sets the pixel format for a window that OpenGL draws on. A multisampled format is
 * looked for first, through a driver extension that can be reached only with some context current;
 * a short-lived hidden window supplies that context. If that finds nothing or the format can't be
 * set, a plain double-buffered format is used. The order matters because a window's format can't
 * be changed once set.
 */
#include "Win32PixelFormat.h"

#include <GL/gl.h>

namespace {

// WGL_ARB_pixel_format and WGL_ARB_multisample.
constexpr int kDrawToWindow = 0x2001, kSupportOpenGL = 0x2010, kDoubleBuffer = 0x2011, kPixelType = 0x2013,
              kTypeRgba = 0x202B, kColorBits = 0x2014, kDepthBits = 0x2022, kSampleBuffers = 0x2041,
              kSamples = 0x2042;
using TChoosePixelFormat = BOOL(WINAPI*)(HDC, const int*, const FLOAT*, UINT, int*, UINT*);

// Serves both the hidden window and the fallback for the real one. The sizes are wishes:
// ChoosePixelFormat returns the nearest format it finds.
PIXELFORMATDESCRIPTOR PlainFormat() {
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof(format);
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 24;
  format.cDepthBits = 24;
  format.iLayerType = PFD_MAIN_PLANE;
  return format;
}

// The most samples up to those asked that a format of dc's has, through WGL_ARB_pixel_format; 0
// when none. Its entry point needs a current context, so a hidden window lends one for the
// question, and the caller's context is current again afterwards.
int ChooseMultisampleFormat(HDC dc, int samples) {
  // One sample a pixel is ordinary drawing, so the hidden window is spared.
  if (samples < 2) return 0;
  // Runs once for the program; later calls reuse the result. A class that already exists counts as
  // registered.
  static const bool registered = [] {
    WNDCLASSW windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZindleClockPixelFormatProbe";
    return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  if (!registered) return 0;
  const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"ZindleClockPixelFormatProbe", L"", WS_POPUP, 0, 0, 1, 1,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) return 0;
  // Remembered before the probe takes over, because a thread has one current context at a time.
  const HGLRC previousContext = wglGetCurrentContext();
  const HDC previousDc = wglGetCurrentDC();
  int chosen = 0;
  const HDC probeDc = GetDC(window);
  const PIXELFORMATDESCRIPTOR plain = PlainFormat();
  const int plainIndex = probeDc ? ChoosePixelFormat(probeDc, &plain) : 0;
  // The format is set on the hidden window and not on dc, which would use up the one choice the
  // real window has.
  if (plainIndex > 0 && SetPixelFormat(probeDc, plainIndex, &plain)) {
    if (const HGLRC probe = wglCreateContext(probeDc)) {
      if (wglMakeCurrent(probeDc, probe)) {
        auto choose = reinterpret_cast<TChoosePixelFormat>(reinterpret_cast<void*>(wglGetProcAddress("wglChoosePixelFormatARB")));
        // Halves the count until a format is found: 8 asks for 8, 4 and 2, then stops. With no
        // entry point the loop doesn't run and chosen stays 0.
        for (int tried = samples; choose && tried >= 2 && !chosen; tried /= 2) {
          // Pairs of attribute and value, closed by a single 0.
          const int attributes[] = {kDrawToWindow, TRUE, kSupportOpenGL, TRUE, kDoubleBuffer, TRUE,
                                    kPixelType, kTypeRgba, kColorBits, 24, kDepthBits, 24,
                                    kSampleBuffers, 1, kSamples, tried, 0};
          int index = 0;
          UINT count = 0;
          // The question is about dc, the real device context, though the probe's context is
          // current. The call can succeed with no match, so the count is checked too.
          if (choose(dc, attributes, nullptr, 1, &index, &count) && count > 0) chosen = index;
        }
      }
      // Puts the caller's context back before the probe is deleted; if there was none, this leaves
      // none current.
      wglMakeCurrent(previousDc, previousContext);
      wglDeleteContext(probe);
    }
  }
  if (probeDc) ReleaseDC(window, probeDc);
  DestroyWindow(window);
  return chosen;
}

}  // namespace

bool SetViewPixelFormat(HDC dc, int samples, bool* multisampled) {
  if (multisampled) *multisampled = false;
  if (GetPixelFormat(dc) > 0) return true;  // a window takes a pixel format once
  if (const int index = ChooseMultisampleFormat(dc, samples); index > 0) {
    PIXELFORMATDESCRIPTOR format{};
    // SetPixelFormat wants a descriptor as well as the index, so one is filled in from the format
    // chosen.
    DescribePixelFormat(dc, index, sizeof format, &format);
    if (SetPixelFormat(dc, index, &format)) {
      // Reported only after the format has really been set; a refusal falls through to the plain
      // format with the flag still false.
      if (multisampled) *multisampled = true;
      return true;
    }
  }
  const PIXELFORMATDESCRIPTOR format = PlainFormat();
  const int index = ChoosePixelFormat(dc, &format);
  return index > 0 && SetPixelFormat(dc, index, &format);
}
