// The widgets behind a form's controls (panels, group boxes, labels, pictures, text fields,
// buttons, OpenGL views) and their peers.
//
// Widgets belong to the form's window, which deletes them all; a control's peer only unlinks
// its widget when the control goes, so that a late draw or event finds no control to call.
#pragma once

#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include "Backend.h"
#include "HitTest.h"  // ControlAt and the pointer shape, for the form peer

class TFltkFormPeer;

// Ties a widget to the control it shows.
class TControlLink {
 public:
  virtual ~TControlLink() = default;
  TControl* LinkedControl() const { return control_; }
  void Link(TControl* control) { control_ = control; }
  // The control is going: called while it is still whole.
  virtual void Unlink() { control_ = nullptr; }

 private:
  TControl* control_ = nullptr;
};

// The control a widget shows; nullptr for other widgets and for widgets whose control is gone.
TControl* ControlOfWidget(const Fl_Widget* widget);

class TFltkControlPeer : public TControlPeer {
 public:
  TFltkControlPeer(TControl& control, Fl_Widget& widget, TFltkFormPeer& formPeer);
  ~TFltkControlPeer() override;
  void VisibleChanged() override;
  void BoundsChanged() override;
  void Invalidate() override;
  std::string Text() const override;
  void SetText(const std::string& text) override;
  void SelectAll() override;
  Fl_Widget& Widget() const { return widget_; }

 private:
  TControl& control_;
  Fl_Widget& widget_;
  TFltkFormPeer& formPeer_;
};

// Creates widgets and peers for parent's children (and theirs) inside group.
void CreateControlWidgets(TWinControl& parent, Fl_Group& group, TFltkFormPeer& formPeer);
// Moves every widget below parent to its control's bounds; origin: parent's corner in the window.
void PlaceControlWidgets(const TWinControl& parent, int originX, int originY);
