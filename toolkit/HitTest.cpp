/*
 * Finds the control under a point by testing children's bounds from the top of the stacking order
 * down, repeating this inside each container it hits, and picks the pointer shape from the control
 * found.
 */
#include "HitTest.h"

TControl* ChildAt(const TWinControl& parent, int x, int y, bool (*candidate)(const TControl&)) {
  // The windowed controls' pass first: labels and pictures are painted on the parent, under them.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = parent.ControlCount() - 1; i >= 0; --i) {
      TControl* c = parent.Control(i);
      if (IsGraphic(*c) != (pass == 1) || !c->Visible() || (candidate && !candidate(*c))) continue;
      // Right and bottom edges are exclusive: Left 10 with Width 5 covers x 10 to 14, so adjacent
      // controls never share a pixel.
      if (x >= c->Left && y >= c->Top && x < c->Left + c->Width && y < c->Top + c->Height) return c;
    }
  }
  return nullptr;
}

TControl* ControlAt(const TWinControl& parent, int x, int y) {
  TControl* child = ChildAt(parent, x, y);
  if (auto* container = dynamic_cast<TWinControl*>(child))
    if (TControl* inner = ControlAt(*container, x - child->Left, y - child->Top)) return inner;
  return child;
}

TPointerShape PointerShapeOver(const TForm& form, const TControl* control, bool hiddenByCount) {
  if (hiddenByCount || form.Cursor == crNone) return TPointerShape::Hidden;
  if (dynamic_cast<const TEdit*>(control)) return TPointerShape::FieldsOwn;
  return (control ? control->Cursor : form.Cursor) == crHandPoint ? TPointerShape::Hand : TPointerShape::Arrow;
}
