// The hints of a form's controls: a tooltip window of the common controls that shows a
// control's Hint while the pointer rests on it.
#pragma once

#include <vector>

#include "Forms.h"

class TWin32Hints {
 public:
  // Registers every control of the form that has a hint.
  TWin32Hints(HWND formWindow, TForm& form);
  ~TWin32Hints();
  // Moves the hint areas of labels and pictures (which have no window) after a relayout.
  void Update();
  // The control is going.
  void Remove(const TControl& control);

 private:
  void Add(TControl& control);
  HWND tooltip_ = nullptr;
  struct TArea {
    TControl* Control;
    HWND Window;
    UINT_PTR Id;
  };
  std::vector<TArea> areas_;
};

// Loads the common controls for the tooltip class; false where they are missing (no hints then).
bool LoadCommonControls();
