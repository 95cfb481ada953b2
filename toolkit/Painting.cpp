/*
 * Draws frames, bevels, button faces, panels and group boxes out of plain fills and text calls on
 * the painter. Outlines come down to one-pixel fills, and later fills cover earlier ones, so the
 * order of the calls decides which colour a shared corner gets. A control's own colour goes
 * through RgbOf before it is filled, while the palette constants are used directly.
 */
#include "Painting.h"

#include "DpiScaling.h"

namespace {

// Both ends are drawn: x1 = 0 and x2 = 9 fill 10 pixels. A reversed range draws nothing, which
// keeps Fill's rule that sizes are above zero.
void HorizontalLine(TPainter& painter, int x1, int x2, int y, TColor color) {
  if (x2 >= x1) painter.Fill(x1, y, x2 - x1 + 1, 1, color);
}

void VerticalLine(TPainter& painter, int x, int y1, int y2, TColor color) {
  if (y2 >= y1) painter.Fill(x, y1, 1, y2 - y1 + 1, color);
}

}  // namespace

// For a system colour R holds the index, not a red value; an index without a case becomes the
// button face.
TColor RgbOf(TColor color) {
  if (!color.System) return color;
  switch (TSystemColor(color.R)) {
    case clBtnFaceIndex: return kButtonFace;
    case clWindowTextIndex: return {0, 0, 0};
    case clWindowIndex: return {255, 255, 255};
    case clGradientActiveCaptionIndex: return {166, 202, 240};
  }
  return kButtonFace;
}

void DrawOutline(TPainter& painter, int x, int y, int w, int h, TColor color) {
  if (w <= 0 || h <= 0) return;
  HorizontalLine(painter, x, x + w - 1, y, color);
  HorizontalLine(painter, x, x + w - 1, y + h - 1, color);
  VerticalLine(painter, x, y, y + h - 1, color);
  VerticalLine(painter, x + w - 1, y, y + h - 1, color);
}

void DrawBevel(TPainter& painter, int x, int y, int w, int h, bool raised) {
  if (w <= 0 || h <= 0) return;
  const TColor topLeft = raised ? kHighlight : kShadow, bottomRight = raised ? kShadow : kHighlight;
  HorizontalLine(painter, x, x + w - 1, y, topLeft);
  VerticalLine(painter, x, y, y + h - 1, topLeft);
  // Drawn after the light edges, so the top-right and bottom-left corners take the bottomRight
  // colour.
  HorizontalLine(painter, x, x + w - 1, y + h - 1, bottomRight);
  VerticalLine(painter, x + w - 1, y, y + h - 1, bottomRight);
}

void DrawButtonFace(TPainter& painter, int x, int y, int w, int h, TColor face, bool pressed, bool isDefault) {
  if (w <= 0 || h <= 0) return;
  painter.Fill(x, y, w, h, RgbOf(face));
  if (isDefault) {
    DrawOutline(painter, x, y, w, h, {0, 0, 0});
    // The black ring has used one pixel on each side: a 75 x 25 button goes on as 73 x 23 at (1,
    // 1).
    x += 1, y += 1, w -= 2, h -= 2;
  }
  if (pressed) {
    DrawOutline(painter, x, y, w, h, kShadow);
    return;
  }
  // Outer ring: white over near-black; inner ring: face light over grey.
  HorizontalLine(painter, x, x + w - 2, y, kHighlight);
  VerticalLine(painter, x, y, y + h - 2, kHighlight);
  HorizontalLine(painter, x, x + w - 1, y + h - 1, kDarkShadow);
  VerticalLine(painter, x + w - 1, y, y + h - 1, kDarkShadow);
  HorizontalLine(painter, x + 1, x + w - 2, y + h - 2, kShadow);
  VerticalLine(painter, x + w - 2, y + 1, y + h - 2, kShadow);
}

void PaintPanel(TPainter& painter, const TPanel& panel, int w, int h) {
  if (w <= 0 || h <= 0) return;
  painter.Fill(0, 0, w, h, RgbOf(panel.Color));
  // Counts the pixels already used on each side. With w = 100, a border and both bevels, the outer
  // bevel is 98 wide at 1 and the inner 96 wide at 2.
  int inset = 0;
  if (panel.BorderStyle == bsSingle) DrawOutline(painter, 0, 0, w, h, kPanelBorder), inset = 1;
  if (panel.BevelOuter != bvNone)
    DrawBevel(painter, inset, inset, w - 2 * inset, h - 2 * inset, panel.BevelOuter == bvRaised), ++inset;
  if (panel.BevelInner != bvNone)
    DrawBevel(painter, inset, inset, w - 2 * inset, h - 2 * inset, panel.BevelInner == bvRaised);
}

void PaintGroupBox(TPainter& painter, const TGroupBox& group, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const TColor back = RgbOf(group.Color);
  painter.Fill(0, 0, w, h, back);
  const TFont& font = group.EffectiveFont();
  const TTextExtent caption = painter.MeasureText(group.Caption, font);
  const int top = caption.Height / 2;
  DrawOutline(painter, 1, top + 1, w - 1, h - top - 1, kHighlight);
  // Grey goes over white shifted by one pixel, which gives the engraved look; both are a pixel
  // short so that the white one still fits.
  DrawOutline(painter, 0, top, w - 1, h - top - 1, kShadow);
  if (group.Caption.empty()) return;
  // The caption breaks the frame 8 pixels (at 96 dots per inch) from the left, with a margin.
  const int margin = ScaledFor(group, 2), captionX = ScaledFor(group, 8);
  painter.Fill(captionX - margin, 0, caption.Width + 2 * margin, caption.Height, back);
  painter.DrawText(group.Caption, font, captionX, 0);
}
