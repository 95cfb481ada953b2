// Alignment of controls inside their parents (alTop, alClient, ...), worked out on the controls'
// bounds alone so that it holds for any backend state.
#pragma once

#include "Forms.h"
#include "System.h"

// The part of a parent of the given size that aligned children share: the whole area of a form
// or a group box, a panel's area inside its bevels and border. In the parent's own pixels.
TRect AlignArea(const TWinControl& parent, int width, int height);

// The size of a form's window inside its frame: without a frame the whole form, with one its
// client size; at least 1 x 1.
void ClientSizeOf(const TForm& form, int& width, int& height);

// Places the aligned children of parent (whose size is width x height) and, depth first, those
// of every child container. Controls without alignment keep their bounds.
void AlignControls(TWinControl& parent, int width, int height);
