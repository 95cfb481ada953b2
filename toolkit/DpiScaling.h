// Forms are designed in pixels at 96 dots per inch. On a denser monitor (a laptop at 150 or
// 200 %) every position, size, font and glyph of a framed form grows in proportion, so that the
// dialog looks as designed, only sharper, instead of shrunken or blurred by the system.
#pragma once

#include <string>

#include "Forms.h"

constexpr int kDesignDpi = 96;

// pixels measured at `from` dots per inch, at `to` instead: the nearest whole pixel, halves away
// from zero.
int ScalePixels(int pixels, int from, int to);
// The dots per inch the control's form is laid out for (kDesignDpi for a control on no form).
int DpiOf(const TControl& control);
// A length designed at 96 dots per inch, in the pixels of the control's form.
int ScaledFor(const TControl& control, int designPixels);

// A framed window takes its monitor's density; a full-screen one, or one inside a foreign
// window, is as large as it is put.
bool FollowsMonitorDensity(const TForm& form);

// Scales the form's client size, every control's bounds and every font from form.PixelsPerInch
// to dpi, and makes dpi its PixelsPerInch. Bounds are scaled by their edges, so controls that
// touched still touch. The form's place on the screen is kept: it picked the monitor.
void ScaleFormToDpi(TForm& form, int dpi);

// The X resource Xft.dpi's value as whole dots per inch ("192", "144.0"); 0 when it is no
// number of dots per inch a screen could have.
int ParseDotsPerInch(const std::string& text);
