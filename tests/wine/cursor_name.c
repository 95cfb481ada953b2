/* Prints the pointer shape the X server shows now: its cursor name ("hand2", "left_ptr",
 * "xterm", ...), or "none" when no pixel of it is visible. Wine gives X the system's named
 * cursors for the standard Windows pointers, so the name tells which one a program asked for.
 * Built by the Wine end-to-end tests on the host (tests/wine/scr_lib.sh). */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fputs("cursor_name: no display\n", stderr);
    return 2;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) {
    fputs("cursor_name: no cursor image\n", stderr);
    return 2;
  }
  int visible = 0;
  for (int i = 0; i < image->width * image->height; ++i)
    if (image->pixels[i] >> 24) visible = 1;
  puts(!visible ? "none" : image->name && *image->name ? image->name : "unnamed");
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
