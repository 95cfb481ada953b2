/*
 * Writes RGBA pixels to an open PNG stream and reads PNG files back as RGBA, with one size limit
 * for both directions. Writing checks the picture first and then drives libpng's row interface,
 * whose errors come back by a long jump. Reading uses libpng's simplified interface and checks the
 * header's size before it allocates the pixels. Failures reach the caller as false plus a text.
 */
#include "PngFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "Failure.h"
#include "Utf8Files.h"

namespace {

// libpng reports through these; an error must not return, so it jumps back to WriteRows.
struct TPngErrorState {
  // Lives in EncodePng's frame, outside the one that is jumped back to, so the text is still
  // readable after the jump.
  char message[256] = "";
};

// The message is copied before the jump because libpng may have built it in a buffer of its own
// that does not outlast the call. Longer texts are cut to 255 characters.
void OnPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<TPngErrorState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message ? message : "unknown libpng error");
  png_longjmp(png, 1);
}

// An empty handler keeps libpng from printing warnings to stderr, as it does by default; the write
// goes on.
void OnPngWarning(png_structp, png_const_charp) {}

// Encodes the picture into an open file. Nothing with a destructor lives in this frame, so the
// jump out of libpng skips no clean-up.
bool WriteRows(std::FILE* file, int width, int height, const std::uint8_t* rgba, TPngErrorState* state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(state->message, sizeof state->message, "libpng could not start a writer");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(state->message, sizeof state->message, "libpng could not start a writer");
    return false;
  }
  // Set only once both structures exist, because the failure branch destroys both. Neither pointer
  // is changed between here and a jump, so their values are still defined afterwards. Any libpng
  // call that can fail has to stay below this line.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t rowBytes = size_t(width) * 4;
  // The row index is widened before multiplying, so the byte offset is not computed in int.
  for (int row = 0; row < height; ++row) png_write_row(png, rgba + size_t(row) * rowBytes);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string PngSizeProblem(long long width, long long height) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  // Must come before the casts below, where a negative side would turn into a huge unsigned
  // number.
  if (width <= 0 || height <= 0) return "the size must be positive, not " + size;
  // Either side alone above the limit already is too large; this keeps the product in range.
  if (std::uint64_t(width) > kMaxPngPixels || std::uint64_t(height) > kMaxPngPixels ||
      std::uint64_t(width) * std::uint64_t(height) > kMaxPngPixels)
    return size + " is too large: at most " + std::to_string(kMaxPngPixels) + " pixels";
  return {};
}

std::string PngPictureProblem(int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (std::string problem = PngSizeProblem(width, height); !problem.empty()) return problem;
  // Cannot overflow: the size check has capped the pixels at 2^26, hence the bytes at 2^28. A
  // 100x50 picture needs 20000.
  const size_t expected = size_t(width) * size_t(height) * 4;
  if (rgba.size() == expected) return {};
  return "a " + std::to_string(width) + "x" + std::to_string(height) + " picture needs " + std::to_string(expected) +
         " bytes of RGBA, got " + std::to_string(rgba.size());
}

bool EncodePng(std::FILE* file, int width, int height, const std::vector<std::uint8_t>& rgba, std::string* error) {
  if (std::string problem = PngPictureProblem(width, height, rgba); !problem.empty()) {
    return Fail(error, problem);
  }
  TPngErrorState state;
  if (!WriteRows(file, width, height, rgba.data(), &state)) {
    return Fail(error, state.message);
  }
  return true;
}

bool ReadPng(const std::string& path, int* width, int* height, std::vector<std::uint8_t>* rgba,
             std::string* error) {
  const std::string prefix = "cannot read PNG \"" + path + "\": ";
  std::FILE* file = OpenUtf8File(path, "rb");
  // errno is read straight after the failed open; the prefix was built earlier so that its
  // allocations cannot disturb it.
  if (!file) return Fail(error, prefix + std::strerror(errno));
  // The simplified reader keeps libpng's jumps inside itself and reports in image.message.
  png_image image;
  // libpng expects a zeroed structure with only the version filled in, and png_image_free can then
  // be called on each path below, even when the read never began.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> pixels;
  std::string problem;
  if (!png_image_begin_read_from_stdio(&image, file)) {
    problem = image.message;
  } else if (problem = PngSizeProblem(image.width, image.height); problem.empty()) {
    // The format has to be set before PNG_IMAGE_SIZE, which derives the bytes per pixel from it.
    // The row stride of 0 passed below means rows packed without padding.
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) problem = image.message;
  }
  png_image_free(&image);
  std::fclose(file);
  // The caller's outputs are assigned only past this point, so a failed read leaves them as they
  // were.
  if (!problem.empty()) return Fail(error, prefix + problem);
  *width = int(image.width);
  *height = int(image.height);
  *rgba = std::move(pixels);
  return true;
}
