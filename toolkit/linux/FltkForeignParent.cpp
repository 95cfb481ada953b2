#include "FltkForeignParent.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xproto.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <type_traits>
#include <vector>

#include "Diagnostics.h"
#include "X11Window.h"

// Everything here runs on the one user-interface thread; the error handler too (Xlib calls it
// while reading from the connection).
struct TForeignParentEvents {
  static std::vector<TForeignParentWatch*> watches;
  static bool anyParentLost;                 // then errors about dead windows are explained
  static std::vector<XErrorEvent> setAside;  // errors waiting for an explanation
  static XErrorHandler previousHandler;
  static int glxErrorBase;  // -1: no GLX on the display
  static std::set<Window> listenedTo;  // foreign windows whose going away we hear of
  static std::set<Window> destroyed;   // of those, the ones a DestroyNotify said are gone
  static std::chrono::steady_clock::time_point lastCheck;

  // Errors that a window gone from under us causes: requests about it, about our windows inside
  // it, and GL drawing into them (whose graphics contexts and pixmaps, made for a window that was
  // gone already, never came to be).
  static bool AboutAWindow(const XErrorEvent& error) {
    switch (error.error_code) {
      case BadWindow:
      case BadDrawable:
      case BadMatch:
      case BadGC:
      case BadPixmap:
        return true;
    }
    if (glxErrorBase < 0) return false;
    // GLXBadDrawable, GLXBadCurrentWindow, GLXBadCurrentDrawable, GLXBadWindow.
    const int glx = error.error_code - glxErrorBase;
    return glx == 2 || glx == 5 || glx == 11 || glx == 12;
  }

  static int HandleError(Display* display, XErrorEvent* error) {
    if ((!watches.empty() || anyParentLost) && AboutAWindow(*error)) {
      // Only the GL driver asks for a window's geometry without an error handler of its own, and
      // it goes on with whatever the failed answer left in its variables: a buffer of a garbage
      // size, then a corrupted heap. The window it draws in is gone, and with it the saver's
      // work: the program ends here, before the driver goes on.
      if (error->request_code == X_GetGeometry) _exit(0);
      setAside.push_back(*error);
      return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
  }

  // Sees the X events before FLTK does.
  static int HandleEvent(void* event, void*) {
    const XEvent& x = *static_cast<const XEvent*>(event);
    if (x.type == DestroyNotify) {
      if (listenedTo.count(x.xdestroywindow.window)) destroyed.insert(x.xdestroywindow.window);
      for (TForeignParentWatch* watch : watches) {
        const Window gone = x.xdestroywindow.window;
        if (gone != watch->parent_ && gone != watch->child_) continue;
        watch->gone_ = true;
        anyParentLost = true;
        // Our window went with it: FLTK would otherwise make a new top-level one in its place.
        if (gone == watch->child_) return 1;
      }
    } else if (x.type == ConfigureNotify) {
      for (TForeignParentWatch* watch : watches)
        if (x.xconfigure.window == watch->parent_) {
          watch->pendingWidth_ = x.xconfigure.width;
          watch->pendingHeight_ = x.xconfigure.height;
        }
    }
    return 0;
  }

  static bool Lost(Window child) {
    for (TForeignParentWatch* watch : watches)
      if (watch->gone_ && watch->child_ == child) return true;
    return false;
  }

  static bool Watched(TForeignParentWatch* watch) {
    return std::find(watches.begin(), watches.end(), watch) != watches.end();
  }

  // Reports an error the way Xlib's default handler does, without ending the program.
  static void Print(const XErrorEvent& error) {
    char text[256] = "", request[256] = "", number[32], line[640];
    XGetErrorText(fl_display, error.error_code, text, sizeof text);
    std::snprintf(number, sizeof number, "%d", error.request_code);
    XGetErrorDatabaseText(fl_display, "XRequest", number, number, request, sizeof request);
    std::snprintf(line, sizeof line, "X error: %s, request %s (%d.%d), resource 0x%lx", text, request,
                  error.request_code, error.minor_code, error.resourceid);
    ReportRawLine(line);
  }

  static void Report() {
    // A callback may end any watch, its own included.
    const std::vector<TForeignParentWatch*> current = watches;
    for (TForeignParentWatch* watch : current) {
      if (!Watched(watch)) continue;
      if (watch->gone_) {
        if (!watch->goneReported_) {
          watch->goneReported_ = true;
          if (watch->onGone_) watch->onGone_();
        }
      } else if (watch->pendingWidth_ >= 0) {
        const int width = watch->pendingWidth_, height = watch->pendingHeight_;
        watch->pendingWidth_ = watch->pendingHeight_ = -1;
        if (watch->onResized_) watch->onResized_(width, height);
      }
    }
  }

  static void CheckParentsExist() {
    lastCheck = std::chrono::steady_clock::now();
    for (TForeignParentWatch* watch : watches) {
      if (watch->gone_) continue;
      TRect rect;
      if (!QueryWindowRect(fl_display, watch->parent_, rect)) {
        watch->gone_ = true;
        anyParentLost = true;
      }
    }
  }

  static void ExplainErrors() {
    if (setAside.empty()) return;
    std::vector<XErrorEvent> errors;
    errors.swap(setAside);
    CheckParentsExist();
    if (anyParentLost) return;
    for (const XErrorEvent& error : errors) Print(error);
  }

  // Other parts of the process may take an error or an event from us: GL drivers install error
  // handlers of their own for a moment, which drop whatever else arrives meanwhile. Asking now
  // and then whether the parents still exist makes sure a lost one is noticed all the same.
  static void CheckNowAndThen() {
    if (watches.empty()) return;
    if (std::chrono::steady_clock::now() - lastCheck >= std::chrono::milliseconds(500)) CheckParentsExist();
  }
};

std::vector<TForeignParentWatch*> TForeignParentEvents::watches;
bool TForeignParentEvents::anyParentLost = false;
std::vector<XErrorEvent> TForeignParentEvents::setAside;
XErrorHandler TForeignParentEvents::previousHandler = nullptr;
int TForeignParentEvents::glxErrorBase = -1;
std::set<Window> TForeignParentEvents::listenedTo;
std::set<Window> TForeignParentEvents::destroyed;
std::chrono::steady_clock::time_point TForeignParentEvents::lastCheck;

static_assert(std::is_same_v<TXWindowId, Window>);

TForeignParentWatch::TForeignParentWatch(TXWindowId parent, TXWindowId child, std::function<void(int, int)> onResized,
                                         std::function<void()> onGone)
    : parent_(parent), child_(child), onResized_(std::move(onResized)), onGone_(std::move(onGone)) {
  TForeignParentEvents::watches.push_back(this);
  // A parent gone before we listened, or since we listen, is gone for this watch too; so is one
  // that can't hold our window (InputOnly).
  if (ListenToForeignWindow(parent) != TForeignWindowState::Usable || TForeignParentEvents::destroyed.count(parent)) {
    gone_ = true;
    TForeignParentEvents::anyParentLost = true;
  }
}

TForeignParentWatch::~TForeignParentWatch() {
  auto& watches = TForeignParentEvents::watches;
  watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

TForeignWindowState ListenToForeignWindow(TXWindowId window) {
  if (!fl_display || window == 0) return TForeignWindowState::Missing;
  TX11ErrorTrap trap(fl_display);
  XWindowAttributes attributes{};
  // Adds to what we already hear of the window (FLTK listens to the root's properties).
  if (!XGetWindowAttributes(fl_display, window, &attributes) || !trap.Succeeded()) return TForeignWindowState::Missing;
  XSelectInput(fl_display, window, attributes.your_event_mask | StructureNotifyMask);
  TForeignParentEvents::listenedTo.insert(window);
  if (!XGetWindowAttributes(fl_display, window, &attributes) || !trap.Succeeded()) return TForeignWindowState::Missing;
  return attributes.c_class == InputOnly ? TForeignWindowState::InputOnlyWindow : TForeignWindowState::Usable;
}

bool InsideLostForeignWindow(TXWindowId ourWindow) { return TForeignParentEvents::Lost(ourWindow); }

void InstallForeignParentHandling() {
  static bool installed = false;
  if (installed || !fl_display) return;
  installed = true;
  int opcode = 0, eventBase = 0, errorBase = 0;
  if (XQueryExtension(fl_display, "GLX", &opcode, &eventBase, &errorBase)) TForeignParentEvents::glxErrorBase = errorBase;
  TForeignParentEvents::previousHandler = XSetErrorHandler(TForeignParentEvents::HandleError);
  Fl::add_system_handler(TForeignParentEvents::HandleEvent, nullptr);
}

void ProcessForeignParents() {
  TForeignParentEvents::ExplainErrors();
  TForeignParentEvents::CheckNowAndThen();
  TForeignParentEvents::Report();
}
