// What every backend's form window does the same way: the form's numbers follow the window, its
// OnResize hears each new size once, the first show focuses the first focusable control, a key
// runs the form's rules, and a form inside a foreign window sits at its corner. A backend's form
// peer derives from TFormPeerBase, turns its window system's events into these calls and supplies
// the few primitives below.
#pragma once

#include "Backend.h"
#include "FormKeys.h"

class TFormPeerBase : public TFormPeer {
 public:
  explicit TFormPeerBase(TForm& form) : form_(form) {}

  TForm& Form() const { return form_; }
  // Re-applies the alignments to the window's inside and moves every control's widget to its
  // bounds. A move that comes back here while it runs is not followed (it is being done).
  void Relayout();
  // Gives the control's widget the focus, selecting a text field's text when asked. Nothing
  // happens for a control without a widget.
  void FocusControl(TControl* control, bool selectText);

  // Where the window is, in the form's terms: Left and Top the outer corner (the frame's, where
  // there is one), Width and Height the outer size, ClientWidth and ClientHeight the inside.
  struct TWindowBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0, ClientWidth = 0, ClientHeight = 0;
  };

 protected:
  // The window moved or changed size (by the window system or by us): the form takes its
  // numbers, sitting at 0, 0 inside a foreign window whatever the system says, and the controls
  // are laid out again; a shown form's OnResize hears of a new size.
  void WindowMoved(const TWindowBounds& bounds, bool inForeignWindow, bool shown);
  // The end of every Show. firstShow: the window was not showing before (its first show, or the
  // first after a Hide); it gives the focus to the first control of the focus order (its text
  // selected), or, with none, to the window itself. Then OnResize hears of the size: always at a
  // first show, otherwise only when it changed.
  void Shown(bool firstShow);
  // Runs the form's key rules on a key the window received and does what they ask. focused is
  // the control whose widget has the keyboard focus, whichever form it is on, or nullptr.
  // Returns whether the key was used up; otherwise the focused widget's own handling follows,
  // with stroke.Character as the handlers left it.
  bool KeyPressed(TControl* focused, TKeyStroke& stroke);
  // The inside size of the window of a form put into a foreign window whose inside measures
  // parentWidth x parentHeight: an alClient form fills it (at least 1 x 1), any other keeps the
  // size it was given.
  void SizeInForeignParent(int parentWidth, int parentHeight, int& width, int& height) const;
  // The foreign window's inside now measures parentWidth x parentHeight: an alClient form's
  // window follows it; any other stays as it is.
  void ForeignParentResized(int parentWidth, int parentHeight);
  void NotifyResize(bool always);
  // The window went to a monitor of another density: a form that follows the density is scaled
  // to it, with its controls, and the widgets take their new fonts and places; then true, and
  // the backend sizes the window as the system suggests. Other forms keep their size: false.
  bool DpiChanged(int dpi);

  // The primitives of a backend.
  // The window's inside size; false while there is no window.
  virtual bool InsideSize(int& width, int& height) const = 0;
  // Moves every control's widget to its control's bounds and has the window drawn again.
  virtual void PlaceWidgets() = 0;
  // Gives the keyboard focus to the control's widget; false when it has none.
  virtual bool FocusWidget(TControl& control) = 0;
  // The focus for a form without a focusable control.
  virtual void FocusWindow() {}
  // Puts the window at its foreign parent's corner with an inside of width x height.
  virtual void ResizeInForeignParent(int width, int height) = 0;

  TForm& form_;

 private:
  int notifiedWidth_ = -1, notifiedHeight_ = -1;
  bool inRelayout_ = false;
};
