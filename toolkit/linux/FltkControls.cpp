/*
 * Builds the FLTK widgets for a form's controls and carries changes between the two.
 * CreateControlWidgets walks the control tree, and for each control makes a widget, links it, adds
 * it to its group and gives the control a peer. Drawing and events go from the widget through its
 * TControlLink to the control, so each handler must cope with a link that is already cut. Changes
 * to a control come back through its peer, which updates the widget or asks the form peer for a
 * new layout. Positions are set by PlaceControlWidgets, which turns parent-relative bounds into
 * window coordinates.
 */
#include "FltkControls.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>
#include <string>

#include "Backend.h"
#include "ButtonLayout.h"
#include "DialogKeys.h"
#include "FltkFieldFace.h"
#include "FltkFormPeer.h"
#include "FltkGLView.h"
#include "FltkInput.h"
#include "FltkLook.h"

namespace {

// Panels, group boxes and other containers: their frame, then their children clipped to them.
class TFltkContainer : public Fl_Group, public TControlLink {
 public:
  TFltkContainer(int x, int y, int w, int h) : Fl_Group(x, y, w, h) { box(FL_NO_BOX); }

  // Children are placed from their controls' bounds; FLTK must not move them on its own.
  void resize(int x, int y, int w, int h) override { Fl_Widget::resize(x, y, w, h); }

  void draw() override {
    // A container that is neither a panel nor a group box, or whose control is gone, paints
    // nothing of its own and only draws its children.
    if (auto* panel = dynamic_cast<TPanel*>(LinkedControl())) DrawPanel(*panel);
    else if (auto* group = dynamic_cast<TGroupBox*>(LinkedControl())) DrawGroupBox(*group);
    // Without the clip, a child reaching past the container's edge would paint over its
    // neighbours.
    fl_push_clip(x(), y(), w(), h());
    draw_children();
    fl_pop_clip();
  }

  int handle(int event) override {
    if (event == FL_KEYBOARD) return 0;  // no arrow-key navigation: the form's rules apply
    return Fl_Group::handle(event);
  }

 private:
  void DrawPanel(const TPanel& panel) {
    // The painter's origin is the widget's corner, so the painting code works from 0, 0 whatever
    // the panel's place in the window.
    TFltkPainter painter(x(), y());
    PaintPanel(painter, panel, w(), h());
  }

  void DrawGroupBox(const TGroupBox& group) {
    TFltkPainter painter(x(), y());
    PaintGroupBox(painter, group, w(), h());
  }
};

// Text on its parent: transparent or filled, underlined when its font says so; clickable.
class TFltkLabel : public Fl_Widget, public TControlLink {
 public:
  TFltkLabel(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}

  void draw() override {
    TControl* label = LinkedControl();
    if (!label) return;
    if (!label->Transparent) fl_rectf(x(), y(), w(), h(), FlColor(label->Color));
    DrawTextAt(label->Caption.c_str(), label->EffectiveFont(), x(), y());
  }

  int handle(int event) override {
    TControl* label = LinkedControl();
    switch (event) {
      case FL_ENTER:
      case FL_LEAVE:
      case FL_MOVE:
        return 1;  // hover keeps the hint and the pointer shape here
      case FL_PUSH:
        // Taking the push makes FLTK send the release here as well; a label without a handler
        // returns 0, which leaves the click to its parent.
        return label && label->OnClick ? 1 : 0;
      case FL_RELEASE:
        // Letting go outside the label cancels the click.
        if (label && label->OnClick && Fl::event_inside(this)) Guarded([label] { label->OnClick(label); });
        return 1;
      default:
        return 0;
    }
  }
};

// A picture at natural size from the top-left corner, cut off at the control's edges.
class TFltkImage : public Fl_Widget, public TControlLink {
 public:
  TFltkImage(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}

  void draw() override {
    auto* image = dynamic_cast<TImage*>(LinkedControl());
    if (!image) return;
    // The pixels are compared by content, so a picture replaced in the control shows at the next
    // draw without any notice to this widget.
    if (!picture_ || pixels_ != image->PictureRGB) Refresh(*image);
    if (!picture_) return;
    fl_push_clip(x(), y(), w(), h());
    picture_->draw(x(), y());
    fl_pop_clip();
  }

  int handle(int event) override { return event == FL_ENTER || event == FL_LEAVE || event == FL_MOVE; }

 private:
  void Refresh(const TImage& image) {
    // The image goes first: Fl_RGB_Image only points at the bytes it is given, and the assignment
    // below may free them.
    picture_.reset();
    pixels_ = image.PictureRGB;
    // Three bytes a pixel: 100 by 50 needs 15000. A negative side counts as 0, so it can't turn
    // into a huge unsigned number.
    const size_t needed = size_t(std::max(0, image.PictureWidth)) * size_t(std::max(0, image.PictureHeight)) * 3;
    // Too few pixels leave picture_ null and nothing is drawn, rather than reading past the end of
    // the buffer.
    if (needed == 0 || pixels_.size() < needed) return;
    picture_ = std::make_unique<Fl_RGB_Image>(pixels_.data(), image.PictureWidth, image.PictureHeight, 3);
  }

  std::vector<std::uint8_t> pixels_;  // the picture's own copy of the pixels it shows
  // Declared after pixels_ so that it is destroyed first, while the bytes it points at still
  // exist.
  std::unique_ptr<Fl_RGB_Image> picture_;
};

// A single-line text field; its keys pass the form's rules first (see TFltkFormPeer).
class TFltkEdit : public Fl_Input, public TControlLink {
 public:
  TFltkEdit(int x, int y, int w, int h) : Fl_Input(x, y, w, h) {
    box(FL_DOWN_BOX);
    color(FL_WHITE);
    selection_color(fl_rgb_color(10, 36, 106));
  }

  // The face of the control's font; the text shows in one that has its characters.
  void SetFace(Fl_Font face) {
    face_ = face;
    // Forgetting the text makes the next draw choose again for the new face. An empty field
    // compares equal at once and keeps the face set below.
    faceChosenFor_.clear();
    textfont(face);
  }

  void draw() override {
    // Chosen anew only for a changed text: asking fontconfig at every draw would be slow.
    if (faceChosenFor_ != value()) {
      faceChosenFor_ = value();
      textfont(FieldFace(face_, value()));
    }
    Fl_Input::draw();
  }

 private:
  Fl_Font face_ = FL_HELVETICA;
  std::string faceChosenFor_;  // the text the face shown was chosen for
};

// A push button, with a glyph left of the caption for bit-buttons.
class TFltkButton : public Fl_Button, public TControlLink {
 public:
  TFltkButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h) {
    box(FL_NO_BOX);
    callback(Pressed);
  }

  void draw() override {
    auto* button = dynamic_cast<TButton*>(LinkedControl());
    if (!button) return;
    // With the focus here the heavy frame is certain; otherwise ShowsAsDefault decides from the
    // control that has the focus, which may be null.
    const bool focused = Fl::focus() == this, pressed = value() != 0;
    TFltkPainter painter(x(), y());
    DrawButtonFace(painter, 0, 0, w(), h(), button->Color, pressed,
                   focused || ShowsAsDefault(*button, ControlOfWidget(Fl::focus())));
    const std::string caption = ButtonCaption(*button);
    const TFont& font = button->EffectiveFont();
    const TTextExtent text = painter.MeasureText(caption, font);
    const TRgbaPicture* glyph = ButtonGlyph(*button);
    // The layout counts from the button's own corner. The painter adds that corner itself, while
    // calls straight to FLTK below must add x() and y().
    const TButtonLayout layout = LayOutButton({w(), h()}, {text.Width, text.Height},
                                              glyph ? TPixelSize{glyph->Width, glyph->Height} : TPixelSize{}, pressed,
                                              DpiOf(*button));
    if (glyph) {
      // The image borrows the glyph's RGBA bytes and lives for this draw only, so nothing is left
      // pointing at them.
      Fl_RGB_Image image(glyph->Rgba.data(), glyph->Width, glyph->Height, 4);
      image.draw(x() + layout.GlyphX, y() + layout.GlyphY);
    }
    painter.DrawText(caption, font, layout.TextX, layout.TextY);
    if (focused) DrawFocusRect(x() + layout.FocusX, y() + layout.FocusY, layout.FocusWidth, layout.FocusHeight);
  }

  int handle(int event) override {
    switch (event) {
      case FL_KEYBOARD:
      case FL_SHORTCUT:
        return 0;  // Space and Enter are the form's to handle
      case FL_FOCUS:
      case FL_UNFOCUS:
        // The default button's heavy frame moves with the focus: every button may change.
        if (window()) window()->redraw();
        // Returning 1 accepts the focus; 0 would refuse it.
        return 1;
      case FL_ENTER:
      case FL_LEAVE:
        return 1;
      default:
        return Fl_Button::handle(event);
    }
  }

 private:
  static void Pressed(Fl_Widget* widget, void*) {
    // The control is looked up at the time of the press, so a button whose control has gone does
    // nothing.
    if (auto* button = dynamic_cast<TButton*>(ControlOfWidget(widget))) button->Click();
  }
};

Fl_Widget* NewWidgetFor(TControl& control) {
  // Left and Top are relative to the parent, while FLTK counts from the window;
  // PlaceControlWidgets puts in the final numbers. Sizes start at 1 or more because some of these
  // widgets are X windows.
  const int x = control.Left, y = control.Top, w = std::max(1, control.Width), h = std::max(1, control.Height);
  // The first match wins, so the general TWinControl test must stay below the particular kinds.
  // What matches none of them becomes a label.
  if (auto* view = dynamic_cast<TGLViewControl*>(&control)) return new TFltkGLView(x, y, w, h, view->Samples);
  if (dynamic_cast<TButton*>(&control)) return new TFltkButton(x, y, w, h);
  if (dynamic_cast<TEdit*>(&control)) return new TFltkEdit(x, y, w, h);
  if (dynamic_cast<TImage*>(&control)) return new TFltkImage(x, y, w, h);
  if (dynamic_cast<TWinControl*>(&control)) return new TFltkContainer(x, y, w, h);
  return new TFltkLabel(x, y, w, h);
}

void ApplyWidgetSettings(TControl& control, Fl_Widget& widget, const TForm* form) {
  if (form && form->ShowHint && !control.Hint.empty()) widget.copy_tooltip(control.Hint.c_str());
  const TFont& font = control.EffectiveFont();
  if (auto* edit = dynamic_cast<TFltkEdit*>(&widget)) {
    edit->SetFace(FlFont(font));
    edit->textsize(FlFontSize(font));
    edit->textcolor(FlColor(font.Color));
    // The cast relies on NewWidgetFor making a TFltkEdit for a TEdit and for nothing else.
    const auto& model = static_cast<TEdit&>(control);
    if (model.MaxLength > 0) edit->maximum_size(model.MaxLength);  // in UTF-8 characters
    edit->value(model.Text().c_str());  // read before the peer exists
  }
  if (!control.Visible()) widget.hide();
}

}  // namespace

TControl* ControlOfWidget(const Fl_Widget* widget) {
  // A null widget gives nullptr too, which the button's draw relies on when nothing has the focus.
  auto* link = dynamic_cast<const TControlLink*>(widget);
  return link ? link->LinkedControl() : nullptr;
}

TFltkControlPeer::TFltkControlPeer(TControl& control, Fl_Widget& widget, TFltkFormPeer& formPeer)
    : control_(control), widget_(widget), formPeer_(formPeer) {}

TFltkControlPeer::~TFltkControlPeer() {
  // Unlinked before it is hidden: hiding can send the widget events, and these must not reach a
  // control that is being destroyed.
  if (auto* link = dynamic_cast<TControlLink*>(&widget_)) link->Unlink();
  widget_.hide();
}

void TFltkControlPeer::VisibleChanged() {
  if (control_.Visible()) widget_.show();
  else widget_.hide();
  formPeer_.Relayout();
}

void TFltkControlPeer::BoundsChanged() { formPeer_.Relayout(); }

void TFltkControlPeer::Invalidate() { widget_.redraw(); }

std::string TFltkControlPeer::Text() const {
  auto* input = dynamic_cast<Fl_Input*>(&widget_);
  return input && input->value() ? std::string(input->value()) : std::string();
}

void TFltkControlPeer::SetText(const std::string& text) {
  if (auto* input = dynamic_cast<Fl_Input*>(&widget_)) input->value(text.c_str());
}

void TFltkControlPeer::SelectAll() {
  // The cursor goes to the end and the mark to the start, which selects everything between them.
  if (auto* input = dynamic_cast<Fl_Input*>(&widget_)) input->position(input->size(), 0);
}

void CreateControlWidgets(TWinControl& parent, Fl_Group& group, TFltkFormPeer& formPeer) {
  std::vector<TControl*> children;
  for (int i = 0; i < parent.ControlCount(); ++i) children.push_back(parent.Control(i));
  // FLTK draws children in the order they were added, so graphic controls go first and end up
  // beneath the others. Stable keeps the order within each kind: label A, button B, label C
  // becomes A, C, B.
  std::stable_partition(children.begin(), children.end(), [](TControl* c) { return IsGraphic(*c); });
  const TForm* form = FormOfControl(&parent);
  for (TControl* control : children) {
    // A new widget joins the current group by itself; with none current, the add below alone
    // decides its parent.
    Fl_Group::current(nullptr);
    Fl_Widget* widget = NewWidgetFor(*control);
    Fl_Group::current(nullptr);  // groups and windows make themselves current when built
    // The result is not tested, so every class NewWidgetFor can return must derive from
    // TControlLink.
    dynamic_cast<TControlLink*>(widget)->Link(control);
    ApplyWidgetSettings(*control, *widget, form);
    group.add(widget);
    control->SetPeer(new TFltkControlPeer(*control, *widget, formPeer));
    auto* container = dynamic_cast<TWinControl*>(control);
    auto* childGroup = dynamic_cast<Fl_Group*>(widget);
    // A widget that is a window of its own gets no child widgets, even when its control is a
    // container.
    if (container && childGroup && !dynamic_cast<Fl_Window*>(widget))
      CreateControlWidgets(*container, *childGroup, formPeer);
  }
}

void PlaceControlWidgets(const TWinControl& parent, int originX, int originY) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Control(i);
    auto* peer = dynamic_cast<TFltkControlPeer*>(control->Peer());
    // A control without a peer of this kind is passed over together with everything below it.
    if (!peer) continue;
    Fl_Widget& widget = peer->Widget();
    // The origin adds up on the way down: a button at 5, 5 in a panel at 10, 20 of the window
    // lands at 15, 25.
    const int x = originX + control->Left, y = originY + control->Top;
    // X refuses windows without area.
    const int minimum = dynamic_cast<Fl_Window*>(&widget) ? 1 : 0;
    widget.resize(x, y, std::max(minimum, control->Width), std::max(minimum, control->Height));
    if (auto* container = dynamic_cast<const TWinControl*>(control)) PlaceControlWidgets(*container, x, y);
  }
}
