/*
 * Subscribes to RandR changes and hooks a handler into FLTK's event stream that passes them on to
 * the forms.
 */
#include "FltkMonitorWatch.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/extensions/Xrandr.h>

#include "Forms.h"

namespace {

int randrEventBase = 0;

int HandleRandrEvent(void* event, void*) {
  XEvent& x = *static_cast<XEvent*>(event);
  // The server assigns RandR's event numbers at run time, so types compare as offsets from the
  // base that XRRQueryExtension stored.
  if (x.type != randrEventBase + RRScreenChangeNotify && x.type != randrEventBase + RRNotify) return 0;
  XRRUpdateConfiguration(&x);  // Xlib's idea of the screen size
  TForm::MonitorsChanged();
  return 0;  // FLTK may want it too
}

}  // namespace

void InstallMonitorWatch() {
  int errorBase = 0;
  if (!fl_display || !XRRQueryExtension(fl_display, &randrEventBase, &errorBase)) return;
  XRRSelectInput(fl_display, RootWindow(fl_display, fl_screen),
                 RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  Fl::add_system_handler(HandleRandrEvent, nullptr);
}
