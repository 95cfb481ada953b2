// Which control the pointer is over, and the pointer's shape there. Every backend asks these
// the same way; it only translates its own events into form pixels and sets the shape it gets.
#pragma once

#include "Forms.h"

// The topmost visible child of parent at (x, y) in parent's pixels, among the children that
// candidate accepts (all of them when it is nullptr): windowed controls lie over labels and
// pictures, and later children over earlier ones. nullptr when none is there.
TControl* ChildAt(const TWinControl& parent, int x, int y, bool (*candidate)(const TControl&) = nullptr);
// The innermost visible control at (x, y) in parent's pixels; nullptr over parent's own area.
// Children lying outside their parent count only where they show, inside it.
TControl* ControlAt(const TWinControl& parent, int x, int y);

enum class TPointerShape {
  Arrow,
  Hidden,     // no pointer at all (not "None": X11 defines that)
  Hand,       // crHandPoint
  FieldsOwn,  // a text field's own (the I-beam): the backend leaves the shape to the field
};

// The shape over control on form; control nullptr: the form's own area. hiddenByCount: the
// pointer's display count hides it (a backend whose system keeps that count passes false).
TPointerShape PointerShapeOver(const TForm& form, const TControl* control, bool hiddenByCount);
