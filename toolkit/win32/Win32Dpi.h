// The system's density calls. Per-monitor densities came with Windows 8.1 and 10; they are
// looked up at run time, and where they are missing the one system density holds.
#pragma once

#include "PlatformTypes.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The dots per inch of the monitor nearest the point (screen pixels).
int MonitorDpiAt(POINT point);
// Grows a client rectangle into its window's outer rectangle, with the frame a window of the
// style has at dpi.
void AdjustOuterRect(RECT& rect, DWORD style, DWORD extendedStyle, int dpi);
