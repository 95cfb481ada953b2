// Errors raised while a view draws, and the message boxes open meanwhile. A window system calls
// a view's drawing from inside its own event handling, where an error can't travel up to the
// program: it is kept and shown in the application's error box once the drawing is over, unless
// a message box is open already. Only the outermost message box runs the application's idle
// work, so that a failing idle handler can't open boxes without end.
#pragma once

#include <exception>

void KeepDrawError(std::exception_ptr error);

// Runs a view's drawing; the first error it raises is kept for ShowDrawError.
template <class Draw>
void DrawKeepingErrors(Draw draw) {
  try {
    draw();
  } catch (...) {
    KeepDrawError(std::current_exception());
  }
}

// Shows the kept error, once, in the application's error box; while a message box is open (or
// there is no application) it is dropped: the box on screen is the one the user deals with.
void ShowDrawError();

// A message box open for the lifetime of this object.
class TOpenMessageBox {
 public:
  TOpenMessageBox();
  ~TOpenMessageBox();
  TOpenMessageBox(const TOpenMessageBox&) = delete;
  TOpenMessageBox& operator=(const TOpenMessageBox&) = delete;
  // Whether this box is the outermost one, which alone runs the idle work.
  bool Outermost() const { return depth_ == 1; }

 private:
  int depth_;
};

int OpenMessageBoxes();
