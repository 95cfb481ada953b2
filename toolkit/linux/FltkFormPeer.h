// The window behind a form: a top-level FLTK window (or one living inside a foreign window)
// holding the widgets of all the form's controls, with the form's keyboard, mouse, resize and
// window-manager behaviour.
#pragma once

#include <FL/Fl_Double_Window.H>

#include <memory>

#include "FltkForeignParent.h"
#include "FormPeer.h"

class TFltkFormPeer;

class TFltkFormWindow : public Fl_Double_Window {
 public:
  TFltkFormWindow(TFltkFormPeer& peer, int x, int y, int w, int h);
  TFltkFormPeer& Peer() const { return peer_; }
  int handle(int event) override;
  void resize(int x, int y, int w, int h) override;
  void UseOverrideRedirect(bool on);

 private:
  TFltkFormPeer& peer_;
};

class TFltkFormPeer : public TFormPeerBase {
 public:
  explicit TFltkFormPeer(TForm& form);
  ~TFltkFormPeer() override;

  // The form behind a window of ours (or a child window of it); nullptr for other windows.
  static TFltkFormPeer* OfWindow(Fl_Window* window);

  void Show() override;
  void Hide() override;
  HWND Handle() override;
  void WindowPropertiesChanged() override;
  void BoundsChanged() override;
  void Invalidate() override;

  TFltkFormWindow& FormWindow() const { return *window_; }
  // A key event that reached the window (FL_KEYBOARD or FL_SHORTCUT): the form's rules first,
  // then FLTK's own handling. Returns whether it was used.
  int HandleKey(int event, Fl_Window* window);
  // Wheel over any of the form's windows.
  int HandleWheel();
  // Pointer moved over the window's own area at (x, y).
  void PointerMovedTo(int x, int y, bool moveEvent);
  // Size or position changed by the window system or by us.
  void WindowResized();
  // Picks the pointer shape for where the pointer last was over the window.
  void UpdatePointer();
  void CloseRequested();
  // The window manager told the widths of the frame it drew around the window.
  void FrameExtentsChanged();

 private:
  bool InsideSize(int& width, int& height) const override;
  void PlaceWidgets() override;
  bool FocusWidget(TControl& control) override;
  void ResizeInForeignParent(int width, int height) override;
  void ApplyBeforeShow();
  void ApplyAfterShow();
  void SetIcon();
  void EmbedInto(HWND parent);
  // A full-screen form over several monitors: the window manager is left out.
  bool SpansMonitors() const;
  // Covers the monitors the toolkit's full-screen rule names.
  void PlaceFullScreen();
  std::unique_ptr<TFltkFormWindow> window_;
  HWND embeddedIn_ = 0;  // the foreign window we were put into
  std::unique_ptr<TForeignParentWatch> parentWatch_;  // while embedded
  // The frame's left and top widths: the form's Left and Top are the frame's corner, as on
  // Windows, and the window's inside lies this far right and down of it.
  int frameLeft_ = 0, frameTop_ = 0;
  int pointerX_ = -1, pointerY_ = -1;  // last seen over the window, in its pixels
};

// Has the forms' windows hear of the frames the window manager draws around them.
void InstallFrameExtentsWatch();

// Applies the pointer's visibility (TSystem::ShowCursor) to every form window.
void UpdatePointerOfAllForms();
