// The simple message box: text, an optional icon and one OK button, modal over all our windows.
// While it is open the application's idle handler keeps running, so animations go on behind it.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "Backend.h"
#include "DpiScaling.h"
#include "DrawErrors.h"
#include "FltkLook.h"
#include "PointerDisplayCount.h"
#include "System.h"

// X11 last: its macros (None, ...) clash with our names.
#include <FL/x.H>

#include "FltkWindowManager.h"

namespace {

// Pixels at 96 dots per inch; the box grows with the screen's density, as the forms do.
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
  TMessageIconView(int x, int y, int size, TMessageIcon icon) : Fl_Widget(x, y, size, size), icon_(icon) {}
  void draw() override {
    const bool error = icon_ == TMessageIcon::Error;
    fl_color(error ? fl_rgb_color(200, 0, 0) : fl_rgb_color(0, 70, 200));
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_WHITE);
    if (error) {
      fl_line_style(FL_SOLID | FL_CAP_ROUND, In(4));
      fl_line(x() + In(10), y() + In(10), x() + In(22), y() + In(22));
      fl_line(x() + In(22), y() + In(10), x() + In(10), y() + In(22));
      fl_line_style(0);
    } else {
      fl_pie(x() + In(14), y() + In(6), In(5), In(5), 0, 360);
      fl_rectf(x() + In(14), y() + In(13), In(5), In(13));
    }
  }

 private:
  // A length of the icon's 32-pixel design at the icon's size.
  int In(int designPixels) const { return ScalePixels(designPixels, kIconSize, w()); }
  TMessageIcon icon_;
};

class TMessageButton : public Fl_Button {
 public:
  TMessageButton(int x, int y, int w, int h, int dpi)
      : Fl_Button(x, y, w, h, "OK"), textSize_(ScalePixels(kTextSize, kDesignDpi, dpi)),
        inset_(ScalePixels(4, kDesignDpi, dpi)) {
    box(FL_NO_BOX);
  }
  void draw() override {
    TFltkPainter painter(0, 0);
    DrawButtonFace(painter, x(), y(), w(), h(), clBtnFace, value() != 0, true);
    fl_font(FL_HELVETICA, textSize_);
    fl_color(FL_BLACK);
    fl_draw(label(), x() + (value() ? 1 : 0), y() + (value() ? 1 : 0), w(), h(), FL_ALIGN_CENTER);
    if (Fl::focus() == this) DrawFocusRect(x() + inset_, y() + inset_, w() - 2 * inset_, h() - 2 * inset_);
  }
  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) return 0;  // the box's keys
    return Fl_Button::handle(event);
  }

 private:
  int textSize_, inset_;
};

void Close(Fl_Widget* widget, void*) { widget->window()->hide(); }

}  // namespace


void RunMessageBox(const std::string& text, const std::string& caption, TMessageIcon icon) {
  const bool withIcon = icon == TMessageIcon::Error || icon == TMessageIcon::Information;
  const int dpi = System().MonitorDpi({Fl::event_x_root(), Fl::event_y_root()});
  const auto scaled = [dpi](int designPixels) { return ScalePixels(designPixels, kDesignDpi, dpi); };
  const int margin = scaled(kMargin), iconSize = scaled(kIconSize), textSize = scaled(kTextSize);
  const int buttonWidth = scaled(kButtonWidth), buttonHeight = scaled(kButtonHeight);
  fl_font(FL_HELVETICA, textSize);
  int textWidth = 0, textHeight = 0;
  fl_measure(text.c_str(), textWidth, textHeight, 0);
  if (textWidth > scaled(kMaxTextWidth)) {
    textWidth = scaled(kMaxTextWidth), textHeight = 0;
    fl_measure(text.c_str(), textWidth, textHeight, 0);  // wrapped to the width
  }
  // A left-aligned label keeps 3 pixels clear on each side; one more keeps FLTK from wrapping
  // a line measured to the pixel.
  constexpr int kLabelInset = 3;
  textWidth += 2 * kLabelInset + 2;
  // Icon and text form one block, centred in the box.
  const int iconPart = withIcon ? iconSize + margin : 0;
  const int blockWidth = iconPart + textWidth - 2 * kLabelInset;
  int screenX = 0, screenY = 0, screenW = 0, screenH = 0;
  Fl::screen_xywh(screenX, screenY, screenW, screenH, Fl::screen_num(Fl::event_x_root(), Fl::event_y_root()));
  // Wide enough for the caption in the title bar, though never wider than the screen for it.
  fl_font(FL_HELVETICA_BOLD, scaled(kTitleFontSize));
  const int captionWidth = std::min(int(fl_width(caption.c_str())) + scaled(kTitleBarExtras), screenW);
  const int width = std::max({blockWidth + 2 * margin, captionWidth, scaled(kMinWidth)});
  const int blockX = (width - blockWidth) / 2;
  const int textX = blockX + iconPart - kLabelInset;
  const int contentHeight = std::max(textHeight, withIcon ? iconSize : 0);
  const int textY = margin + (contentHeight - textHeight) / 2;
  const int buttonY = margin + contentHeight + margin + 2;
  const int height = buttonY + buttonHeight + margin;

  Fl_Group::current(nullptr);
  TMessageBoxWindow window(screenX + (screenW - width) / 2, screenY + (screenH - height) / 2, width, height);
  window.copy_label(caption.c_str());
  if (withIcon) new TMessageIconView(blockX, margin + (contentHeight - iconSize) / 2, iconSize, icon);
  auto* message = new Fl_Box(textX, textY, textWidth, textHeight);
  message->copy_label(text.c_str());
  message->labelfont(FL_HELVETICA);
  message->labelsize(textSize);
  message->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  auto* ok = new TMessageButton((width - buttonWidth) / 2, buttonY, buttonWidth, buttonHeight, dpi);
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
