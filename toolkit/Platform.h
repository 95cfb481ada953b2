// Installing the window system of the platform the program runs on.
#pragma once

#include <string>

#include "Forms.h"

// Connects to the display and installs the window-system backend (see Backend.h) for all forms,
// timers and message boxes. Returns false with a message in *error (may be nullptr) when there
// is no display to connect to; the headless backend then stays in place. Calling it again after
// a success does nothing and returns true.
bool InstallPlatformBackend(std::string* error);
// The desktop's own window that covers the whole screen (the root window on X11); 0 before
// InstallPlatformBackend has succeeded.
HWND DesktopWindow();
// Whether a window of another program can be drawn in (X11: hack mode's window), hearing from now
// on of its going away at any moment: "" when it can, otherwise why not, as "window 0x1f does not
// exist". Needs InstallPlatformBackend first.
std::string CheckForeignWindow(HWND window);
