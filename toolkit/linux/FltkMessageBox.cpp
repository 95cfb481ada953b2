// The simple message box: text, an optional icon and one OK button, modal over all our windows.
// While it is open the application's idle handler keeps running, so animations go on behind it.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "Backend.h"
#include "DrawErrors.h"
#include "FltkLook.h"
#include "PointerDisplayCount.h"

// X11 last: its macros (None, ...) clash with our names.
#include <FL/x.H>

#include "FltkWindowManager.h"

namespace {

constexpr int kMargin = 12, kIconSize = 32, kButtonWidth = 75, kButtonHeight = 23, kMaxTextWidth = 420;
constexpr int kTextSize = 12;
// The caption must fit the manager's title bar: a bold title font of about this many pixels, and
// this much room beside it for the window icon and the buttons.
constexpr int kTitleFontSize = 13, kTitleBarExtras = 110, kMinWidth = 240;


// Enter, Space and Escape close the box, wherever the focus is.
class TMessageBoxWindow : public Fl_Window {
 public:
  using Fl_Window::Fl_Window;
  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      const int key = Fl::event_key();
      if (key == FL_Enter || key == FL_KP_Enter || key == ' ' || key == FL_Escape) {
        hide();
        return 1;
      }
    }
    return Fl_Window::handle(event);
  }
};

class TMessageIconView : public Fl_Widget {
 public:
  TMessageIconView(int x, int y, TMessageIcon icon) : Fl_Widget(x, y, kIconSize, kIconSize), icon_(icon) {}
  void draw() override {
    const bool error = icon_ == TMessageIcon::Error;
    fl_color(error ? fl_rgb_color(200, 0, 0) : fl_rgb_color(0, 70, 200));
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_WHITE);
    if (error) {
      fl_line_style(FL_SOLID | FL_CAP_ROUND, 4);
      fl_line(x() + 10, y() + 10, x() + 22, y() + 22);
      fl_line(x() + 22, y() + 10, x() + 10, y() + 22);
      fl_line_style(0);
    } else {
      fl_pie(x() + 14, y() + 6, 5, 5, 0, 360);
      fl_rectf(x() + 14, y() + 13, 5, 13);
    }
  }

 private:
  TMessageIcon icon_;
};

class TMessageButton : public Fl_Button {
 public:
  TMessageButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h, "OK") { box(FL_NO_BOX); }
  void draw() override {
    TFltkPainter painter(0, 0);
    DrawButtonFace(painter, x(), y(), w(), h(), clBtnFace, value() != 0, true);
    fl_font(FL_HELVETICA, kTextSize);
    fl_color(FL_BLACK);
    fl_draw(label(), x() + (value() ? 1 : 0), y() + (value() ? 1 : 0), w(), h(), FL_ALIGN_CENTER);
    if (Fl::focus() == this) DrawFocusRect(x() + 4, y() + 4, w() - 8, h() - 8);
  }
  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) return 0;  // the box's keys
    return Fl_Button::handle(event);
  }
};

void Close(Fl_Widget* widget, void*) { widget->window()->hide(); }

}  // namespace


void RunMessageBox(const std::string& text, const std::string& caption, TMessageIcon icon) {
  const bool withIcon = icon == TMessageIcon::Error || icon == TMessageIcon::Information;
  fl_font(FL_HELVETICA, kTextSize);
  int textWidth = 0, textHeight = 0;
  fl_measure(text.c_str(), textWidth, textHeight, 0);
  if (textWidth > kMaxTextWidth) {
    textWidth = kMaxTextWidth, textHeight = 0;
    fl_measure(text.c_str(), textWidth, textHeight, 0);  // wrapped to the width
  }
  // A left-aligned label keeps 3 pixels clear on each side; one more keeps FLTK from wrapping
  // a line measured to the pixel.
  constexpr int kLabelInset = 3;
  textWidth += 2 * kLabelInset + 2;
  // Icon and text form one block, centred in the box.
  const int iconPart = withIcon ? kIconSize + kMargin : 0;
  const int blockWidth = iconPart + textWidth - 2 * kLabelInset;
  int screenX = 0, screenY = 0, screenW = 0, screenH = 0;
  Fl::screen_xywh(screenX, screenY, screenW, screenH, Fl::screen_num(Fl::event_x_root(), Fl::event_y_root()));
  // Wide enough for the caption in the title bar, though never wider than the screen for it.
  fl_font(FL_HELVETICA_BOLD, kTitleFontSize);
  const int captionWidth = std::min(int(fl_width(caption.c_str())) + kTitleBarExtras, screenW);
  const int width = std::max({blockWidth + 2 * kMargin, captionWidth, kMinWidth});
  const int blockX = (width - blockWidth) / 2;
  const int textX = blockX + iconPart - kLabelInset;
  const int contentHeight = std::max(textHeight, withIcon ? kIconSize : 0);
  const int textY = kMargin + (contentHeight - textHeight) / 2;
  const int buttonY = kMargin + contentHeight + kMargin + 2;
  const int height = buttonY + kButtonHeight + kMargin;

  Fl_Group::current(nullptr);
  TMessageBoxWindow window(screenX + (screenW - width) / 2, screenY + (screenH - height) / 2, width, height);
  window.copy_label(caption.c_str());
  if (withIcon) new TMessageIconView(blockX, kMargin + (contentHeight - kIconSize) / 2, icon);
  auto* message = new Fl_Box(textX, textY, textWidth, textHeight);
  message->copy_label(text.c_str());
  message->labelfont(FL_HELVETICA);
  message->labelsize(kTextSize);
  message->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  auto* ok = new TMessageButton((width - kButtonWidth) / 2, buttonY, kButtonWidth, kButtonHeight);
  ok->callback(Close);
  window.end();
  Fl_Group::current(nullptr);
  window.set_modal();
  window.show();
  SetSystemMenuOnly(fl_xid(&window), false);  // no minimise or maximise; before any round trip
  if (WindowManagerRunning()) SetWindowState(fl_xid(&window), "_NET_WM_STATE_ABOVE", true);
  window.cursor(PointerHiddenByCount() ? FL_CURSOR_NONE : FL_CURSOR_DEFAULT);
  ok->take_focus();

  // Our own loop: events as usual plus the application's idle work, but only for the outermost
  // box, so that a failing idle handler can't open boxes without end.
  const TOpenMessageBox open;
  const bool runIdle = open.Outermost();
  bool idleDone = true;
  while (window.shown()) {
    Fl::wait(idleDone ? 0.05 : 0.0);
    if (runIdle && Application && Application->OnIdle && window.shown()) {
      idleDone = true;
      Application->Guard([&] { Application->OnIdle(Application, idleDone); });
    }
  }
}
