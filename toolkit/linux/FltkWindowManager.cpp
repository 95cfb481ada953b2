/*
 * Talks to the window manager through properties on windows and client messages to the root
 * window, all on FLTK's display; without an open display the functions do nothing or return false.
 * Reads go through XGetWindowProperty and check type and format before using the data. X reports
 * failed requests asynchronously, so where a window may vanish or refuse the focus, a
 * TX11ErrorTrap covers the calls. Functions that change something end with a flush, except
 * WatchProperties, so their requests don't wait in Xlib's buffer.
 */
#include "FltkWindowManager.h"

#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

#include "X11Window.h"

namespace {

// False makes the server create an atom that doesn't exist yet, so the result can be compared or
// written even if no manager has used the name.
Atom Intern(const char* name) { return XInternAtom(fl_display, name, False); }

// The window named by a WINDOW property of window; 0 when there is none.
Window WindowProperty(Window window, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  Window value = 0;
  if (XGetWindowProperty(fl_display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &remaining,
                         &data) == Success &&
      data) {
    // Xlib hands over format 32 items as unsigned longs, even where a long has 64 bits, hence the
    // cast.
    if (type == XA_WINDOW && format == 32 && count == 1) value = Window(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return value;
}

// The states now listed in the window's property; empty when it is absent or of another type. The
// length of 64 counts 32-bit units, so up to 64 atoms are read.
std::vector<Atom> StateAtoms(Window window, Atom netWmState) {
  std::vector<Atom> atoms;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, window, netWmState, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining,
                         &data) == Success &&
      data) {
    if (type == XA_ATOM && format == 32) {
      auto* values = reinterpret_cast<unsigned long*>(data);
      atoms.assign(values, values + count);
    }
    XFree(data);
  }
  return atoms;
}

}  // namespace

bool WindowManagerRunning() {
  if (!fl_display) return false;
  const Atom check = Intern("_NET_SUPPORTING_WM_CHECK");
  TX11ErrorTrap trap(fl_display);  // the check window may be gone with its manager
  const Window child = WindowProperty(DefaultRootWindow(fl_display), check);
  // The root names a check window, which must name itself in the same property. A manager that has
  // exited can leave the root's entry behind, pointing at a window that is gone or has a new use,
  // and the second lookup rules that out.
  const bool running = child != 0 && WindowProperty(child, check) == child;
  return trap.Succeeded() && running;
}

void SetWindowState(Window window, const char* state, bool on) {
  if (!fl_display || !window) return;
  const Atom netWmState = Intern("_NET_WM_STATE");
  const Atom atom = Intern(state);
  std::vector<Atom> atoms = StateAtoms(window, netWmState);
  const auto at = std::find(atoms.begin(), atoms.end(), atom);
  // The list is changed only when needed: adding a state already present makes no duplicate, and
  // the other states are kept because the whole property is replaced below.
  if (on && at == atoms.end()) atoms.push_back(atom);
  if (!on && at != atoms.end()) atoms.erase(at);
  std::vector<unsigned long> values(atoms.begin(), atoms.end());
  XChangeProperty(fl_display, window, netWmState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(values.data()), int(values.size()));

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = netWmState;
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
  event.xclient.data.l[1] = long(atom);
  event.xclient.data.l[3] = 1;  // asked by a normal application
  // The message goes to the root with the substructure masks because a manager selects those
  // events there. It names the window concerned in its own field.
  XSendEvent(fl_display, DefaultRootWindow(fl_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XFlush(fl_display);
}

void SetSystemMenuOnly(Window window, bool resizable) {
  if (!fl_display || !window) return;
  // The Motif hints: flags, functions, decorations, input mode, status.
  constexpr unsigned long kHintsFunctions = 1, kHintsDecorations = 2;
  constexpr unsigned long kFuncResize = 2, kFuncMove = 4, kFuncClose = 32;
  constexpr unsigned long kDecorBorder = 2, kDecorResizeHandles = 4, kDecorTitle = 8, kDecorMenu = 16;
  // Only what is listed is allowed: functions 4 + 32 = 36 and decorations 2 + 8 + 16 = 26.
  // Resizable makes them 38 and 30. The first element tells the manager which of the two fields to
  // heed.
  unsigned long hints[5] = {kHintsFunctions | kHintsDecorations, kFuncMove | kFuncClose,
                            kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
  if (resizable) {
    hints[1] |= kFuncResize;
    hints[2] |= kDecorResizeHandles;
  }
  const Atom motifHints = Intern("_MOTIF_WM_HINTS");
  XChangeProperty(fl_display, window, motifHints, motifHints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
  XFlush(fl_display);
}

bool ReadFrameExtents(Window window, TFrameExtents& extents) {
  extents = {};
  if (!fl_display || !window) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  TX11ErrorTrap trap(fl_display);  // the window may be gone already
  bool found = false;
  if (XGetWindowProperty(fl_display, window, Intern("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type, &format,
                         &count, &remaining, &data) == Success &&
      data) {
    if (type == XA_CARDINAL && format == 32 && count == 4) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);  // left, right, top, bottom
      extents = {int(values[0]), int(values[1]), int(values[2]), int(values[3])};
      found = true;
    }
    XFree(data);
  }
  return trap.Succeeded() && found;
}

bool IsFrameExtentsChange(const XEvent& event) {
  // Removing a property also raises PropertyNotify, so a frame that goes away is noticed too.
  return fl_display && event.type == PropertyNotify && event.xproperty.atom == Intern("_NET_FRAME_EXTENTS");
}

void WatchProperties(Window window) {
  if (!fl_display || !window) return;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(fl_display, window, &attributes)) return;
  if (attributes.your_event_mask & PropertyChangeMask) return;
  // XSelectInput replaces this client's whole mask for the window, so the events already selected,
  // FLTK's among them, must be included again.
  XSelectInput(fl_display, window, attributes.your_event_mask | PropertyChangeMask);
}

void ReparentWindow(Window window, Window parent, int x, int y) {
  if (!fl_display) return;
  XReparentWindow(fl_display, window, parent, x, y);
  // Reparenting leaves an unmapped window unmapped, so it is mapped here, and put above its new
  // siblings.
  XMapRaised(fl_display, window);
  XFlush(fl_display);
}

void RaiseWindow(Window window) {
  if (!fl_display) return;
  XRaiseWindow(fl_display, window);
  XFlush(fl_display);
}

void ActivateWindow(Window window) {
  if (!fl_display) return;
  XWindowAttributes attributes{};
  // Override-redirect windows bypass the manager, so a request to it would not help them; they
  // take the direct path even while one runs.
  const bool managed = WindowManagerRunning() && XGetWindowAttributes(fl_display, window, &attributes) &&
                       !attributes.override_redirect;
  if (managed) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Intern("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // source: a pager
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(fl_display, DefaultRootWindow(fl_display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    // The window may not be viewable yet; then the focus stays where it is.
    TX11ErrorTrap trap(fl_display);
    // The first sync lets the server work through earlier requests, such as a map, before the
    // focus is set. The second brings back any error from XSetInputFocus while the trap is still
    // in scope.
    XSync(fl_display, False);
    XSetInputFocus(fl_display, window, RevertToParent, CurrentTime);
    XSync(fl_display, False);
  }
  XFlush(fl_display);
}
