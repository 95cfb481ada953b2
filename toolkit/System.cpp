/*
 * Hands out the replacement while one is set, otherwise the real system; the default work area is
 * a whole monitor.
 */
#include "System.h"

#include "Backend.h"
#include "Monitors.h"

namespace {

TSystem* replacement = nullptr;

}  // namespace

TSystem& System() { return replacement ? *replacement : RealSystem(); }

void SetSystem(TSystem* system) { replacement = system; }

TRect TSystem::MonitorWorkArea(TPoint point) { return MonitorNearest(MonitorRects(), point); }
