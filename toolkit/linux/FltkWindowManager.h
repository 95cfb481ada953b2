// Talking to the X window manager about our top-level windows (extended window-manager hints),
// and managing without one.
#pragma once

#include <X11/Xlib.h>

// Whether a window manager that follows the extended hints runs on FLTK's display.
bool WindowManagerRunning();
// Adds or removes a _NET_WM_STATE_* state ("_NET_WM_STATE_FULLSCREEN", ...) of window: written
// into the window's property (read when the manager takes the window on) and asked of a
// running manager.
void SetWindowState(Window window, const char* state, bool on);
// Asks the manager for a frame whose title bar has the system menu and the close box only (no
// minimise or maximise), through the Motif hints. With resizable the frame keeps its resize
// handles. FLTK writes the same property when it maps the window or changes its size range, so
// call this after those: straight after show(), so that it reaches the server together with the
// map request, before a manager that reads the hints only once has read them.
void SetSystemMenuOnly(Window window, bool resizable);
// The widths of the frame a manager drew around window, as it says in _NET_FRAME_EXTENTS; false
// (and all 0) while it says nothing: no manager, no frame yet, or a manager that doesn't tell.
struct TFrameExtents {
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
};
bool ReadFrameExtents(Window window, TFrameExtents& extents);
// Whether event tells that the frame extents of its window were set, changed or removed.
bool IsFrameExtentsChange(const XEvent& event);
// Makes sure we hear of changes to window's properties (the frame extents among them).
void WatchProperties(Window window);
// Puts window into parent at (x, y) as a child of it.
void ReparentWindow(Window window, Window parent, int x, int y);
void RaiseWindow(Window window);
// Gives window the keyboard focus, as a screensaver must to see the key that ends it: a request
// to a running manager (as a pager would make it, which no focus-stealing rule refuses), or
// the focus set directly where no manager runs or the window is one it doesn't manage.
void ActivateWindow(Window window);
