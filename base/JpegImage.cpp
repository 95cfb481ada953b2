#include "JpegImage.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

#include "Failure.h"

namespace {

// libjpeg reports errors through callbacks; ours jump back to the caller instead of exiting and
// keep the message. Only plain data lives here: longjmp skips no destructors.
struct TJpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jumpBack;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpBackWithMessage(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<TJpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, manager->message);
  std::longjmp(manager->jumpBack, 1);
}

void ErrorExit(j_common_ptr cinfo) { JumpBackWithMessage(cinfo); }

// Level -1 is a warning. libjpeg-turbo only warns about truncated or corrupt scan data and pads the
// picture with grey, so a warning fails the decode; an unknown JFIF revision leaves the pixels intact.
// Higher levels are trace output, which stays silent.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code != JWRN_JFIF_MAJOR) JumpBackWithMessage(cinfo);
}

void OutputMessage(j_common_ptr) {}

void InstallErrorManager(TJpegErrorManager& manager) {
  jpeg_std_error(&manager.pub);
  manager.pub.error_exit = ErrorExit;
  manager.pub.emit_message = EmitMessage;
  manager.pub.output_message = OutputMessage;
  manager.message[0] = '\0';
}

// Decodes into `pixels`; on failure returns false with the message in manager.message (or
// `tooBig` set). `pixels` belongs to the caller so that no object of this frame needs destroying.
bool DecodeInto(const unsigned char* data, unsigned long size, std::vector<std::uint8_t>& pixels,
                int& width, int& height, bool& tooBig, TJpegErrorManager& manager) {
  jpeg_decompress_struct cinfo;
  InstallErrorManager(manager);
  cinfo.err = &manager.pub;
  jpeg_create_decompress(&cinfo);
  if (setjmp(manager.jumpBack)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width > unsigned(kMaxJpegSide) || cinfo.image_height > unsigned(kMaxJpegSide) ||
      (long long)cinfo.image_width * cinfo.image_height > kMaxJpegPixels) {
    width = int(cinfo.image_width);
    height = int(cinfo.image_height);
    tooBig = true;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_RGB;  // greyscale and YCbCr both come out as RGB
  jpeg_start_decompress(&cinfo);
  width = int(cinfo.output_width);
  height = int(cinfo.output_height);
  const size_t rowBytes = size_t(width) * 3;
  pixels.resize(rowBytes * size_t(height));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels.data() + rowBytes * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool EncodeInto(const std::uint8_t* pixels, int width, int height, int components, int quality,
                unsigned char*& buffer, unsigned long& size, TJpegErrorManager& manager) {
  jpeg_compress_struct cinfo;
  InstallErrorManager(manager);
  cinfo.err = &manager.pub;
  jpeg_create_compress(&cinfo);
  if (setjmp(manager.jumpBack)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);  // baseline, sequential
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t rowBytes = size_t(width) * size_t(components);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels + rowBytes * cinfo.next_scanline);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(std::string_view jpeg, std::string_view pictureName, TRgbImage& image, std::string* error) {
  image = {};
  TJpegErrorManager manager;
  int width = 0, height = 0;
  bool tooBig = false;
  std::vector<std::uint8_t> pixels;
  const bool ok = DecodeInto(reinterpret_cast<const unsigned char*>(jpeg.data()), (unsigned long)jpeg.size(),
                             pixels, width, height, tooBig, manager);
  if (!ok)
    return Fail(error, "Picture '" + std::string(pictureName) + "' could not be decoded: " +
                           (tooBig ? std::to_string(width) + " x " + std::to_string(height) + " pixels is too large"
                                   : std::string(manager.message)));
  image.Width = width;
  image.Height = height;
  image.Pixels = std::move(pixels);
  return true;
}

std::string EncodeJpeg(const std::uint8_t* pixels, int width, int height, int components, int quality) {
  if (!pixels || width <= 0 || height <= 0 || width > kMaxJpegSide || height > kMaxJpegSide ||
      (components != 1 && components != 3) || quality < 1 || quality > 100)
    return {};
  TJpegErrorManager manager;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok = EncodeInto(pixels, width, height, components, quality, buffer, size, manager);
  std::string bytes;
  if (ok) bytes.assign(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);  // jpeg_mem_dest's buffer comes from malloc
  return bytes;
}
