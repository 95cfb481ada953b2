/* The whole screen as a binary PPM, fast: for tests that must know when a picture was on screen
 * (ImageMagick's import takes up to a second to start on a busy machine).
 *
 *   screen_grab FILE.ppm
 *
 * Prints when the screen was read, in milliseconds since 1970 (as date +%s%3N). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: screen_grab FILE.ppm\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "screen_grab: can't open the display\n");
    return 1;
  }
  Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height, AllPlanes, ZPixmap);
  if (!image) {
    fprintf(stderr, "screen_grab: can't read the screen\n");
    return 1;
  }
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const long long readAt = (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
  FILE* file = fopen(argv[1], "wb");
  if (!file) {
    perror(argv[1]);
    return 1;
  }
  fprintf(file, "P6\n%d %d\n255\n", image->width, image->height);
  unsigned char* row = malloc((size_t)image->width * 3);
  for (int y = 0; y < image->height && row; ++y) {
    for (int x = 0; x < image->width; ++x) {
      /* A TrueColor screen: 0xRRGGBB. Read straight from 32-bit pixels where they are laid out so. */
      const unsigned long p = image->bits_per_pixel == 32 && image->byte_order == LSBFirst
                                  ? ((const unsigned int*)(image->data + (size_t)y * image->bytes_per_line))[x]
                                  : XGetPixel(image, x, y);
      row[3 * x] = (unsigned char)(p >> 16), row[3 * x + 1] = (unsigned char)(p >> 8), row[3 * x + 2] = (unsigned char)p;
    }
    fwrite(row, 3, (size_t)image->width, file);
  }
  free(row);
  XDestroyImage(image);
  XCloseDisplay(display);
  if (fclose(file) != 0) return 1;
  printf("%lld\n", readAt);
  return 0;
}
