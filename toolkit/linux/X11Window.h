// Questions about X windows that may not exist, asked without letting an X error end the program.
#pragma once

#include <X11/Xlib.h>

#include "System.h"

// Catches the X errors raised on display while it lives (errors of other displays too, for the
// handler is global); the previous handler comes back afterwards.
class TX11ErrorTrap {
 public:
  explicit TX11ErrorTrap(Display* display);
  ~TX11ErrorTrap();
  TX11ErrorTrap(const TX11ErrorTrap&) = delete;
  TX11ErrorTrap& operator=(const TX11ErrorTrap&) = delete;
  // Waits for the server to answer every request so far; true when none of them failed.
  bool Succeeded();

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*);
};

// The window's rectangle in root (screen) pixels; false when window is 0 or not a window.
bool QueryWindowRect(Display* display, Window window, TRect& rect);
