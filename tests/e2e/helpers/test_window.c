/* A window for the end-to-end tests to hand to the clock and take away again.
 *
 *   test_window [--input-only] [WxH]
 *
 * Makes a mapped top-level window (InputOutput by default, 320x240), prints its id in hex on
 * standard output, then reads one line: a number of milliseconds to wait before destroying the
 * window (end of input: at once). Once the window is destroyed it prints "destroyed", and ends at
 * the end of its input: till then its connection stays, so that the server gives the id to no
 * other client (the next client to connect would otherwise get the same ids). */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

int main(int argc, char** argv) {
  int inputOnly = 0;
  unsigned width = 320, height = 240;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--input-only") == 0) inputOnly = 1;
    else if (sscanf(argv[i], "%ux%u", &width, &height) != 2) {
      fprintf(stderr, "usage: test_window [--input-only] [WxH]\n");
      return 2;
    }
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "test_window: can't open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  Window window;
  if (inputOnly) {
    XSetWindowAttributes none;
    window = XCreateWindow(display, root, 40, 40, width, height, 0, 0, InputOnly, CopyFromParent, 0, &none);
  } else {
    window = XCreateSimpleWindow(display, root, 40, 40, width, height, 0, 0, 0xffffff);
  }
  XStoreName(display, window, "test window");
  XMapWindow(display, window);
  XSync(display, False);
  printf("0x%lx\n", (unsigned long)window);
  fflush(stdout);

  char line[64];
  long milliseconds = 0;
  if (fgets(line, sizeof line, stdin)) milliseconds = strtol(line, NULL, 10);
  if (milliseconds > 0) {
    struct timespec wait = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    nanosleep(&wait, NULL);
  }
  XDestroyWindow(display, window);
  XSync(display, False);
  printf("destroyed\n");
  fflush(stdout);
  while (fgets(line, sizeof line, stdin)) continue;
  XCloseDisplay(display);
  return 0;
}
