/*
 * Lays out aligned children by cutting strips off a shrinking rectangle: top, bottom, left and
 * right in turn, with the remainder going to alClient. Top and bottom controls therefore span the
 * full width, while left and right ones fit between them. Containers are laid out afterwards,
 * because they need the sizes just given to them.
 */
#include "Layout.h"

#include <algorithm>

namespace {

int BevelWidth(TBevelCut cut) { return cut == bvNone ? 0 : 1; }

// Hidden controls are left out, so they take up no space. The result follows child order, which
// the stable sorts keep for controls at equal positions.
std::vector<TControl*> ChildrenAligned(const TWinControl& parent, TAlign align) {
  std::vector<TControl*> children;
  for (int i = 0; i < parent.ControlCount(); ++i)
    if (parent.Control(i)->Align == align && parent.Control(i)->Visible()) children.push_back(parent.Control(i));
  return children;
}

}  // namespace

TRect AlignArea(const TWinControl& parent, int width, int height) {
  int inset = 0;
  if (auto* panel = dynamic_cast<const TPanel*>(&parent))
    inset = BevelWidth(panel->BevelOuter) + BevelWidth(panel->BevelInner) + (panel->BorderStyle == bsSingle ? 1 : 0);
  // The clamp keeps the area from turning inside out: width 1 with inset 2 gives Left 2 and Right
  // 2, not Right -1.
  return {inset, inset, std::max(inset, width - inset), std::max(inset, height - inset)};
}

void AlignControls(TWinControl& parent, int width, int height) {
  TRect area = AlignArea(parent, width, height);
  // Edges first, in the order of their position along the edge, then the rest to alClient.
  auto byTop = [](TControl* a, TControl* b) { return a->Top < b->Top; };
  // Sorted by far edge, descending, since the outermost control must be placed first.
  auto byBottom = [](TControl* a, TControl* b) { return a->Top + a->Height > b->Top + b->Height; };
  auto byLeft = [](TControl* a, TControl* b) { return a->Left < b->Left; };
  auto byRight = [](TControl* a, TControl* b) { return a->Left + a->Width > b->Left + b->Width; };

  auto top = ChildrenAligned(parent, alTop);
  std::stable_sort(top.begin(), top.end(), byTop);
  for (TControl* c : top) {
    c->Left = area.Left, c->Top = area.Top, c->Width = area.Right - area.Left;
    area.Top = std::min(area.Bottom, area.Top + c->Height);
  }
  auto bottom = ChildrenAligned(parent, alBottom);
  std::stable_sort(bottom.begin(), bottom.end(), byBottom);
  for (TControl* c : bottom) {
    // The edge moves before the control is placed, because it becomes the control's Top: Bottom
    // 100 and Height 30 give 70.
    area.Bottom = std::max(area.Top, area.Bottom - c->Height);
    c->Left = area.Left, c->Top = area.Bottom, c->Width = area.Right - area.Left;
  }
  auto left = ChildrenAligned(parent, alLeft);
  std::stable_sort(left.begin(), left.end(), byLeft);
  for (TControl* c : left) {
    c->Left = area.Left, c->Top = area.Top, c->Height = area.Bottom - area.Top;
    area.Left = std::min(area.Right, area.Left + c->Width);
  }
  auto right = ChildrenAligned(parent, alRight);
  std::stable_sort(right.begin(), right.end(), byRight);
  for (TControl* c : right) {
    area.Right = std::max(area.Left, area.Right - c->Width);
    c->Left = area.Right, c->Top = area.Top, c->Height = area.Bottom - area.Top;
  }
  // Every alClient child gets the same rectangle, so several of them overlap.
  for (TControl* c : ChildrenAligned(parent, alClient)) {
    c->Left = area.Left, c->Top = area.Top;
    c->Width = area.Right - area.Left, c->Height = area.Bottom - area.Top;
  }

  // This walks all children, so hidden and unaligned containers are laid out inside too.
  for (int i = 0; i < parent.ControlCount(); ++i)
    if (auto* container = dynamic_cast<TWinControl*>(parent.Control(i)))
      AlignControls(*container, container->Width, container->Height);
}

void ClientSizeOf(const TForm& form, int& width, int& height) {
  const bool frameless = form.BorderStyle == bsNone;
  width = frameless ? form.Width : form.ClientWidth;
  height = frameless ? form.Height : form.ClientHeight;
  if (width <= 0) width = form.Width > 0 ? form.Width : 1;
  if (height <= 0) height = form.Height > 0 ? form.Height : 1;
}
