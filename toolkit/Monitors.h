// The monitors a full-screen form covers. A screensaver's window covers every monitor and shows
// a whole picture on each; any other full-screen form covers the monitor it stands on.
#pragma once

#include <vector>

#include "System.h"

// The system's monitors, the primary first, each once: mirrored monitors (the same rectangle)
// count as one. Empty when the system can't tell.
std::vector<TRect> DistinctMonitors();

// Where a full-screen form goes: over every monitor when it covers them all, else over the
// monitor under its top-left corner (the primary when none is). Empty when no monitor is known.
TRect FullScreenRect(const TForm& form);

// The monitors in the form's client area, in client coordinates, each cut to that area: one view
// each for a form that covers every monitor and has more than one to cover; empty otherwise
// (the whole client area is then one view). The client area is taken at Left, Top: such a form
// has no frame.
std::vector<TRect> MonitorsInClientArea(const TForm& form);
