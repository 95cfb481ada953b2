#include "FltkGLView.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <GL/glx.h>

#include <string_view>

#include "Backend.h"
#include "DrawErrors.h"
#include "FltkForeignParent.h"
#include "FltkInput.h"

namespace {

// Frames go out as fast as they are drawn, never waiting for the vertical retrace. Needs the
// view's context current.
void DisableSwapWait() {
  Display* display = glXGetCurrentDisplay();
  GLXDrawable drawable = glXGetCurrentDrawable();
  if (!display || !drawable) return;
  using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
  using SwapIntervalMesa = int (*)(unsigned);
  if (auto ext = reinterpret_cast<SwapIntervalExt>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")))) {
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (extensions && std::string_view(extensions).find("GLX_EXT_swap_control") != std::string_view::npos) {
      ext(display, drawable, 0);
      return;
    }
  }
  if (auto mesa = reinterpret_cast<SwapIntervalMesa>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA"))))
    mesa(0);
}

// The GLX attributes of a double-buffered RGB visual with a depth buffer and that many samples.
std::vector<int> MultisampleAttributes(int samples) {
  return {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1, GLX_DEPTH_SIZE, 1,
          GLX_SAMPLE_BUFFERS, 1, GLX_SAMPLES, samples, None};
}

}  // namespace

TFltkGLView::TFltkGLView(int x, int y, int w, int h, int samples) : Fl_Gl_Window(x, y, w, h) {
  // The most samples up to those asked that a visual has; else none.
  for (int tried = samples; tried >= 2; tried /= 2) {
    std::vector<int> attributes = MultisampleAttributes(tried);
    if (!can_do(attributes.data())) continue;
    attributes_ = std::move(attributes);
    mode(attributes_.data());
    return;
  }
  mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
}

TFltkGLView::~TFltkGLView() { CloseContext(); }

void TFltkGLView::draw() {
  if (!context_valid()) {
    DisableSwapWait();
    if (!attributes_.empty()) glEnable(GL_MULTISAMPLE);
    contextOpen_ = true;
  }
  auto* view = dynamic_cast<TGLViewControl*>(LinkedControl());
  if (!view || !view->OnRender) return;
  DrawKeepingErrors([&] { view->OnRender(w(), h()); });
}

// GL drivers don't expect their window to vanish: drawing or swapping into a window that is gone
// can bring down the process (the driver's own threads still at work on it).
bool TFltkGLView::WindowLost() {
  Fl_Window* top = top_window();
  return top && top->shown() && InsideLostForeignWindow(fl_xid(top));
}

void TFltkGLView::flush() {
  if (WindowLost()) {
    clear_damage();
    return;
  }
  Fl_Gl_Window::flush();
  // The driver finishes the picture before control goes back to event handling, where the
  // window may turn out to be gone.
  glFinish();
}

int TFltkGLView::handle(int event) {
  TControl* control = LinkedControl();
  switch (event) {
    case FL_PUSH:
      if (control && control->OnMouseDown) {
        const int button = Fl::event_button();
        const TMouseButton which = button == FL_RIGHT_MOUSE ? mbRight : button == FL_MIDDLE_MOUSE ? mbMiddle : mbLeft;
        const TShiftState shift = ShiftStateOfEvent();
        const int x = Fl::event_x(), y = Fl::event_y();
        Guarded([&] { control->OnMouseDown(control, which, shift, x, y); });
      }
      return 1;  // so that the drag comes here too
    case FL_DRAG:
    case FL_MOVE:
      if (control && control->OnMouseMove) {
        const TShiftState shift = ShiftStateOfEvent();
        const int x = Fl::event_x(), y = Fl::event_y();
        Guarded([&] { control->OnMouseMove(control, shift, x, y); });
      }
      return 1;
    case FL_RELEASE:
    case FL_ENTER:
    case FL_LEAVE:
      return 1;
    case FL_KEYBOARD:
    case FL_SHORTCUT:
    case FL_MOUSEWHEEL:
      return 0;  // keys and the wheel belong to the form
    default:
      return Fl_Gl_Window::handle(event);  // showing and hiding among others
  }
}

void TFltkGLView::hide() {
  CloseContext();
  Fl_Gl_Window::hide();
}

void TFltkGLView::Unlink() {
  CloseContext();
  TControlLink::Unlink();
}

void TFltkGLView::CloseContext() {
  if (!contextOpen_) return;
  contextOpen_ = false;
  auto* view = dynamic_cast<TGLViewControl*>(LinkedControl());
  if (!view || !view->OnContextClosing || !shown() || !context() || WindowLost()) return;
  make_current();
  Guarded([view] { view->OnContextClosing(); });
}
