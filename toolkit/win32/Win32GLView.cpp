/*
 * Draws a control's OpenGL content into its rectangle of the form's window. The device context,
 * its pixel format and the GL context are made lazily: a paint asks for a current context, and
 * whatever is missing is created then. Hiding the control or losing the window drops the GL
 * context, while the device context and its format outlast a hide, so a later paint has just the
 * GL context to make anew. The control's handlers run with that context current.
 */
#include "Win32GLView.h"

#include <GL/gl.h>

#include "Backend.h"
#include "DrawErrors.h"
#include "Diagnostics.h"
#include "Win32FormPeer.h"
#include "Win32PixelFormat.h"

namespace {

constexpr GLenum kMultisample = 0x809D;  // GL 1.3; Windows' gl.h stops at 1.1

// Frames go out as fast as they are drawn, never waiting for the vertical retrace. Needs the
// context current.
void DisableSwapWait() {
  using SwapInterval = BOOL(WINAPI*)(int);
  // Without the extension the lookup gives null and the driver's own swap interval stays in force.
  if (auto set = reinterpret_cast<SwapInterval>(reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT"))))
    set(0);
}

}  // namespace

TWin32GLView::TWin32GLView(TGLViewControl& control, TWin32FormPeer& formPeer)
    : TWin32ControlPeer(control, nullptr, formPeer) {
  formPeer.SetGLView(this);
}

// The context goes first, since closing it still needs dc_. After WindowGone both handles are
// null, so nothing is released twice.
TWin32GLView::~TWin32GLView() {
  CloseContext();
  formPeer_.SetGLView(nullptr);
  if (dc_) ReleaseDC(FormWindow(), dc_);
}

HWND TWin32GLView::FormWindow() const { return formPeer_.Window(); }

void TWin32GLView::VisibleChanged() {
  if (!control_.Visible()) CloseContext();
  TWin32ControlPeer::VisibleChanged();
}

void TWin32GLView::Invalidate() {
  if (!FormWindow()) return;
  const RECT area = RectInShowingWindow(control_);
  InvalidateRect(FormWindow(), &area, FALSE);
}

// Called for each frame. The pixel format must be set before wglCreateContext, which takes the
// format from the device context.
bool TWin32GLView::MakeCurrent() {
  const HWND window = FormWindow();
  if (!window) return false;
  if (!dc_) {
    dc_ = GetDC(window);  // the form's class has its own device context: kept for the window's life
    if (!dc_ || !SetViewPixelFormat(dc_, static_cast<TGLViewControl&>(control_).Samples, &multisampled_)) {
      ReportDiagnostic("OpenGL: no pixel format for the view (error " + std::to_string(GetLastError()) + ")");
      return false;
    }
  }
  if (!context_) {
    context_ = wglCreateContext(dc_);
    if (!context_ || !wglMakeCurrent(dc_, context_)) {
      ReportDiagnostic("OpenGL: no context for the view (error " + std::to_string(GetLastError()) + ")");
      // Dropping the half-made context leaves context_ null, so the next paint tries again instead
      // of using one that can't be made current.
      if (context_) wglDeleteContext(context_);
      context_ = nullptr;
      return false;
    }
    DisableSwapWait();
    // This switch belongs to the context, so it is set once for each context made rather than for
    // each frame.
    if (multisampled_) glEnable(kMultisample);
    return true;
  }
  return wglMakeCurrent(dc_, context_) != FALSE;
}

void TWin32GLView::Paint() {
  // The empty BeginPaint/EndPaint pair marks the window as painted. Without it Windows would go on
  // sending WM_PAINT, also when the checks below return without drawing.
  PAINTSTRUCT paint{};
  BeginPaint(FormWindow(), &paint);
  EndPaint(FormWindow(), &paint);
  auto& view = static_cast<TGLViewControl&>(control_);
  if (!view.OnRender || !IsWindowVisible(FormWindow()) || !MakeCurrent()) return;
  // The whole client height is needed to turn the view's rectangle over: in a client area 600
  // high, a view whose bottom edge is at 450 gets the viewport origin 600 - 450 = 150.
  RECT client{};
  GetClientRect(FormWindow(), &client);
  const RECT area = RectInShowingWindow(view);
  const int width = area.right - area.left, height = area.bottom - area.top;
  // GL counts rows from the bottom of the window.
  glViewport(area.left, client.bottom - area.bottom, width, height);
  DrawKeepingErrors([&] { view.OnRender(width, height); });
  SwapBuffers(dc_);
}

// The handler runs while the context is still current, so it can free its GL objects; if the
// context can't be made current, the handler is skipped but the context still goes. Clearing
// context_ makes a second call harmless.
void TWin32GLView::CloseContext() {
  if (!context_) return;
  auto& view = static_cast<TGLViewControl&>(control_);
  if (view.OnContextClosing && wglMakeCurrent(dc_, context_)) Guarded([&view] { view.OnContextClosing(); });
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context_);
  context_ = nullptr;
}

void TWin32GLView::WindowGone() {
  CloseContext();
  dc_ = nullptr;  // the class's own device context went with the window
}
