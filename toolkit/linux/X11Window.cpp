/*
 * Asks the X server about a window that may vanish at any moment, counting errors in one global
 * counter where Xlib's default handler would exit.
 */
#include "X11Window.h"

namespace {

int trappedErrors = 0;

int CountError(Display*, XErrorEvent*) {
  ++trappedErrors;
  return 0;
}

}  // namespace

TX11ErrorTrap::TX11ErrorTrap(Display* display) : display_(display) {
  XSync(display_, False);  // earlier requests' errors are not ours
  trappedErrors = 0;
  previous_ = XSetErrorHandler(CountError);
}

TX11ErrorTrap::~TX11ErrorTrap() {
  // Errors still on their way must reach CountError before the previous handler returns.
  XSync(display_, False);
  XSetErrorHandler(previous_);
}

bool TX11ErrorTrap::Succeeded() {
  XSync(display_, False);
  return trappedErrors == 0;
}

bool QueryWindowRect(Display* display, Window window, TRect& rect) {
  if (!display || window == 0) return false;
  TX11ErrorTrap trap(display);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || !trap.Succeeded()) return false;
  int rootX = 0, rootY = 0;
  Window child = 0;
  // The window can go between the two requests, so the trap is asked again.
  if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &rootX, &rootY, &child) || !trap.Succeeded())
    return false;
  rect = {rootX, rootY, rootX + attributes.width, rootY + attributes.height};
  return true;
}
