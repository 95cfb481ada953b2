// A framed form opens where it was designed when all of it lies within the work area of its
// monitor; else it moves in by the least distance, and where even the whole work area is too
// small for it, it is scaled down through its density until it fits.
#pragma once

#include <functional>

#include "Forms.h"

// Where an outer rectangle's top-left corner goes so that all of it lies within the work area,
// as near to where it is as can be; the work area's top-left corner when it is larger. An empty
// work area: where it is.
TPoint PlacedWithin(const TRect& outer, const TRect& workArea);

// Fits a form's outer rectangle (its client area at Left, Top with the frame frameAt(dpi) gives
// around it) into the work area: first down to a density at which it fits (ScaleFormToDpi, no
// lower than a quarter of the design's), then moved into it. An empty work area: left as it is.
void FitIntoWorkArea(TForm& form, const TRect& workArea, const std::function<TSize(int dpi)>& frameAt);
