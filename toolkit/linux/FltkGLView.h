// The OpenGL surface behind a TGLViewControl: a double-buffered RGB window with a depth buffer,
// living as a child window of the form, that draws through the control's OnRender.
#pragma once

#include <FL/Fl_Gl_Window.H>

#include <exception>

#include "FltkControls.h"

class TFltkGLView : public Fl_Gl_Window, public TControlLink {
 public:
  TFltkGLView(int x, int y, int w, int h);
  ~TFltkGLView() override;

  void draw() override;
  // Draws and swaps, unless the window has gone with the foreign window it lived in.
  void flush() override;
  int handle(int event) override;
  // FLTK destroys the context when the window is hidden (also with its form's window): the
  // control hears of it first, with the context current.
  void hide() override;
  void Unlink() override;

 private:
  bool WindowLost();
  void CloseContext();
  bool contextOpen_ = false;  // a context exists that the control has drawn with
};

