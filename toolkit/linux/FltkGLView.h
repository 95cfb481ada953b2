// The OpenGL surface behind a TGLViewControl: a double-buffered RGB window with a depth buffer,
// multisampled where the X server offers it, living as a child window of the form, that draws
// through the control's OnRender.
#pragma once

#include <FL/Fl_Gl_Window.H>

#include <exception>
#include <vector>

#include "FltkControls.h"

class TFltkGLView : public Fl_Gl_Window, public TControlLink {
 public:
  // samples: a pixel, as TGLViewControl::Samples asks; fewer where the server has no such visual.
  TFltkGLView(int x, int y, int w, int h, int samples);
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
  std::vector<int> attributes_;  // FLTK keeps a pointer to the visual's attribute list
};

