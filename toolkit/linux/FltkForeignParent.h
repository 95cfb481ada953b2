// Our windows inside a window of another program (a screensaver chooser's preview area, the
// screensaver daemon's window), which may be resized or go away at any moment.
//
// When the foreign window goes away the X server destroys ours with it, and every request still
// on its way about either fails. Those errors must not end the program (Xlib's default handler
// exits): while a foreign window is watched, errors about windows and drawables are set aside
// and explained afterwards by asking whether the watched windows still exist. Errors that no
// missing window explains are printed as Xlib would, and the program goes on.
#pragma once

#include <functional>

// An X window id (Xlib's Window) without Xlib.h, whose macros (Button1, None, Status...) would
// leak into every file that includes a form peer.
using TXWindowId = unsigned long;

class TForeignParentWatch {
 public:
  // Watches parent, in which our window child lives: onResized (new client size in pixels) when
  // the parent's size changes, onGone once when the parent (or child with it) goes away. Both
  // run from ProcessForeignParents, never inside X event or error handling.
  TForeignParentWatch(TXWindowId parent, TXWindowId child, std::function<void(int width, int height)> onResized,
                      std::function<void()> onGone);
  ~TForeignParentWatch();
  TForeignParentWatch(const TForeignParentWatch&) = delete;
  TForeignParentWatch& operator=(const TForeignParentWatch&) = delete;

  TXWindowId Parent() const { return parent_; }
  bool Gone() const { return gone_; }

 private:
  friend struct TForeignParentEvents;
  TXWindowId parent_, child_;
  std::function<void(int, int)> onResized_;
  std::function<void()> onGone_;
  bool gone_ = false, goneReported_ = false;
  int pendingWidth_ = -1, pendingHeight_ = -1;  // a size not yet handed to onResized
};

enum class TForeignWindowState { Missing, InputOnlyWindow, Usable };  // (X11 has a macro InputOnly)
// Hears from now on of the foreign window's going away, and only then asks whether it is there
// and what kind of window it is: gone before the question, the answer says so; gone after, a
// DestroyNotify does, which a later watch of the window takes as its going away.
TForeignWindowState ListenToForeignWindow(TXWindowId window);
// Whether our top-level window lives in a foreign window that has gone away: nothing may be drawn
// into it any more.
bool InsideLostForeignWindow(TXWindowId ourWindow);

// Installs the error handler and the event watch on FLTK's display; once, after it is open.
void InstallForeignParentHandling();
// Runs after each pass of the event loop: explains set-aside errors and calls the watches'
// onResized and onGone.
void ProcessForeignParents();
