/* The whole screen as a binary PPM, read in one request: for tests that must know when a picture
 * was on screen (ImageMagick's import takes up to a second to start on a busy machine).
 *
 *   screen_grab FILE.ppm [UNTIL]
 *
 * With UNTIL (milliseconds since 1970, as date +%s%3N) it reads the screen again and again and
 * keeps the last reading done by then. Prints when the kept reading was done, in the same unit. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long long NowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

static XImage* ReadScreen(Display* display) {
  Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  return XGetImage(display, root, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height, AllPlanes, ZPixmap);
}

static int WritePpm(const char* path, XImage* image) {
  FILE* file = fopen(path, "wb");
  if (!file) {
    perror(path);
    return 0;
  }
  fprintf(file, "P6\n%d %d\n255\n", image->width, image->height);
  unsigned char* row = malloc((size_t)image->width * 3);
  for (int y = 0; y < image->height && row; ++y) {
    for (int x = 0; x < image->width; ++x) {
      /* A TrueColor screen: 0xRRGGBB. Read straight from 32-bit pixels where they are laid out so. */
      const unsigned long p = image->bits_per_pixel == 32 && image->byte_order == LSBFirst
                                  ? ((const unsigned int*)(image->data + (size_t)y * image->bytes_per_line))[x]
                                  : XGetPixel(image, x, y);
      row[3 * x] = (unsigned char)(p >> 16);
      row[3 * x + 1] = (unsigned char)(p >> 8);
      row[3 * x + 2] = (unsigned char)p;
    }
    fwrite(row, 3, (size_t)image->width, file);
  }
  free(row);
  return fclose(file) == 0;
}

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    fprintf(stderr, "usage: screen_grab FILE.ppm [UNTIL]\n");
    return 2;
  }
  const long long until = argc == 3 ? atoll(argv[2]) : 0;
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "screen_grab: can't open the display\n");
    return 1;
  }
  XImage* kept = NULL;
  long long keptAt = 0;
  do {
    XImage* image = ReadScreen(display);
    const long long readAt = NowMs();
    if (!image) break;
    if (kept && readAt > until) {
      XDestroyImage(image);
      break;
    }
    if (kept) XDestroyImage(kept);
    kept = image, keptAt = readAt;
  } while (keptAt < until);
  if (!kept) {
    fprintf(stderr, "screen_grab: can't read the screen\n");
    return 1;
  }
  const int written = WritePpm(argv[1], kept);
  XDestroyImage(kept);
  XCloseDisplay(display);
  if (!written) return 1;
  printf("%lld\n", keptAt);
  return 0;
}
