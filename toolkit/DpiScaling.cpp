/*
 * Converts lengths between densities with one rounding rule, ScalePixels, and applies it to a
 * whole form by walking its control tree. PixelsPerInch records the density the form's numbers are
 * in now: ScaleFormToDpi scales from it and then updates it, so repeating a call with the same dpi
 * changes nothing.
 */
#include "DpiScaling.h"

#include <cmath>
#include <cstdlib>

namespace {

// From 1 to 10 times the design's density: a value outside is a typing error, not a screen.
constexpr int kLeastDpi = 48, kMostDpi = 960;

// The size comes from the scaled edges. From 96 to 144, Left 3 and Width 3 give edges 5 and 9, so
// Width is 4; scaling the width alone would give 5 and overlap a neighbour that moved from 6 to 9.
void ScaleBounds(TControl& control, int from, int to) {
  const int left = ScalePixels(control.Left, from, to), top = ScalePixels(control.Top, from, to);
  const int right = ScalePixels(control.Left + control.Width, from, to);
  const int bottom = ScalePixels(control.Top + control.Height, from, to);
  control.Left = left, control.Top = top, control.Width = right - left, control.Height = bottom - top;
}

void ScaleControls(TWinControl& parent, int from, int to) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl& control = *parent.Control(i);
    ScaleBounds(control, from, to);
    control.Font.Height = ScalePixels(control.Font.Height, from, to);
    if (auto* container = dynamic_cast<TWinControl*>(&control)) ScaleControls(*container, from, to);
  }
}

}  // namespace

int ScalePixels(int pixels, int from, int to) {
  if (from <= 0 || from == to) return pixels;
  const long long product = (long long)pixels * to, half = from / 2;
  // Division truncates toward zero, so half is subtracted from a negative product: -2 from 96 to
  // 120 is (-240 - 48) / 96 = -3.
  return int(product >= 0 ? (product + half) / from : (product - half) / from);
}

int DpiOf(const TControl& control) {
  const TForm* form = FormOfControl(const_cast<TControl*>(&control));
  return form ? form->PixelsPerInch : kDesignDpi;
}

int ScaledFor(const TControl& control, int designPixels) {
  return ScalePixels(designPixels, kDesignDpi, DpiOf(control));
}

bool FollowsMonitorDensity(const TForm& form) { return !form.ParentWindow && !WantsFullScreen(form); }

void ScaleFormToDpi(TForm& form, int dpi) {
  const int from = form.PixelsPerInch;
  if (dpi <= 0 || dpi == from) return;
  form.ClientWidth = ScalePixels(form.ClientWidth, from, dpi);
  form.ClientHeight = ScalePixels(form.ClientHeight, from, dpi);
  form.Width = ScalePixels(form.Width, from, dpi);  // the frame's share is the system's; it corrects this
  form.Height = ScalePixels(form.Height, from, dpi);
  form.Font.Height = ScalePixels(form.Font.Height, from, dpi);
  ScaleControls(form, from, dpi);
  form.PixelsPerInch = dpi;
}

int ParseDotsPerInch(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // Text without a number or with anything but blanks after it is refused; strtod also accepts
  // "inf" and "nan", which lround can't convert.
  if (end == start || *end != '\0' || !std::isfinite(value)) return 0;
  const long dpi = std::lround(value);
  return dpi >= kLeastDpi && dpi <= kMostDpi ? int(dpi) : 0;
}
