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

// What one monitor, or one group of mirrored monitors, shows of a form over them all, in the
// form's client coordinates: the scene across Area, centred on Picture and sized for its width.
struct TMonitorView {
  TRect Area, Picture;
};

// The views of a form that covers every monitor and has more than one to cover, in drawing
// order (where views overlap, the later one wins); empty otherwise (the whole client area is
// then one view). Monitors that share a top-left corner mirror each other: one view spans them
// all, its picture the part that every one of them shows, so that each shows the whole clock.
// Where monitors partly overlap, the earlier in the system's list (the primary first) wins the
// overlap, and a later one centres its picture on the largest part of it that nobody earlier
// covers. The client area is taken at Left, Top: such a form has no frame.
std::vector<TMonitorView> ViewsOverMonitors(const TForm& form);

// The monitor that holds the point, else the one nearest to it; empty when there is none.
TRect MonitorNearest(const std::vector<TRect>& monitors, TPoint point);
