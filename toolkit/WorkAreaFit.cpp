/*
 * Lowers a form's density one dpi at a time until its framed size fits the work area, then clamps
 * its corner so that it lies inside.
 */
#include "WorkAreaFit.h"

#include <algorithm>

#include "DpiScaling.h"

namespace {

constexpr int kLeastDpi = kDesignDpi / 4;  // smaller is unreadable: such a form stays cut

// The form's outer size once scaled to dpi.
TSize OuterSizeAt(const TForm& form, int dpi, const std::function<TSize(int)>& frameAt) {
  const TSize frame = frameAt(dpi);
  return {ScalePixels(form.ClientWidth, form.PixelsPerInch, dpi) + frame.Width,
          ScalePixels(form.ClientHeight, form.PixelsPerInch, dpi) + frame.Height};
}

bool Fits(TSize size, const TRect& area) {
  return size.Width <= area.Right - area.Left && size.Height <= area.Bottom - area.Top;
}

}  // namespace

TPoint PlacedWithin(const TRect& outer, const TRect& workArea) {
  if (workArea.Right <= workArea.Left || workArea.Bottom <= workArea.Top) return {outer.Left, outer.Top};
  const int width = outer.Right - outer.Left, height = outer.Bottom - outer.Top;
  // The left and top limits are applied last, so they win when the rectangle is too large: width
  // 1200 at Left 50 in a work area from 0 to 1000 gives min(50, -200) = -200, then max(-200, 0) =
  // 0.
  return {std::max(std::min(outer.Left, workArea.Right - width), workArea.Left),
          std::max(std::min(outer.Top, workArea.Bottom - height), workArea.Top)};
}

void FitIntoWorkArea(TForm& form, const TRect& workArea, const std::function<TSize(int dpi)>& frameAt) {
  if (workArea.Right <= workArea.Left || workArea.Bottom <= workArea.Top) return;
  // Starting at the present density means the form is never enlarged. The frame is asked for again
  // at each step, as it need not shrink in proportion.
  int dpi = form.PixelsPerInch;
  while (dpi > kLeastDpi && !Fits(OuterSizeAt(form, dpi, frameAt), workArea)) --dpi;
  ScaleFormToDpi(form, dpi);
  const TSize outer = OuterSizeAt(form, dpi, frameAt);
  const TPoint corner = PlacedWithin({form.Left, form.Top, form.Left + outer.Width, form.Top + outer.Height}, workArea);
  form.Left = corner.X;
  form.Top = corner.Y;
}
