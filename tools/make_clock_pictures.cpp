// Renders the stills of our own clock that the program carries: the 152 x 112 preview picture
// (baseline JPEG) and the 32 x 32 window icon in 256 colours (palette PNG).
//
// usage: make_clock_pictures PREVIEW.jpg ICON.png
// Both are rendered large through the real clock window and scaled down for smooth edges.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ClockSnapshot.h"
#include "Fonts.h"
#include "JpegImage.h"
#include "TextureImage.h"
#include "Unit1.h"

namespace {

// At 7.5 pi seconds the clock and its numerals face the camera and the sun is far below the
// horizon, so the sky is black.
constexpr double kFrontFacingSceneTime = 7.5 * kPi;

// The clock square to the camera, each numeral at its own roll only, the title left out.
void FaceTheCamera(TForm1& form, float cameraScale) {
  form.Clock->Direction = {0, 0, 1};
  form.Clock->Up = {0, 1, 0};
  form.Text1->Visible = false;
  for (int i = 0; i < form.Menu->Count(); ++i) {
    TGLBaseSceneObject* numeral = form.Menu->Child(i);
    const double roll = DegToRad(numeral->TagFloat);
    numeral->Direction = {0, 0, 1};
    numeral->Up = {float(-std::sin(roll)), float(std::cos(roll)), 0};
    numeral->Position.Z = 0;
  }
  form.Camera->ScaleTargetDistance(cameraScale);
}

// Renders at `scale` times the size and averages scale x scale blocks into RGB.
bool RenderStill(int width, int height, int scale, float cameraScale, std::vector<std::uint8_t>* rgb) {
  TSnapshotOptions options;
  options.Width = width * scale;
  options.Height = height * scale;
  options.Time = {10, 10, 30, 0};
  options.SceneTime = kFrontFacingSceneTime;
  options.BeforeRender = [cameraScale](TForm1& form) { FaceTheCamera(form, cameraScale); };
  TSnapshot shot;
  if (std::string error = RenderClockSnapshot(options, &shot); !error.empty()) {
    std::fprintf(stderr, "make_clock_pictures: %s\n", error.c_str());
    return false;
  }
  rgb->assign(size_t(width) * height * 3, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx)
            sum += shot.RGBA[(size_t(y * scale + dy) * shot.Width + size_t(x * scale + dx)) * 4 + c];
        (*rgb)[(size_t(y) * width + x) * 3 + c] = std::uint8_t(sum / (scale * scale));
      }
  return true;
}

// The 256 most frequent colours (at 5 bits a channel), each pixel mapped to the nearest.
void Quantize(const std::vector<std::uint8_t>& rgb, std::vector<png_color>* palette, std::vector<std::uint8_t>* indices) {
  std::map<int, int> counts;
  for (size_t i = 0; i < rgb.size(); i += 3) ++counts[(rgb[i] >> 3) << 10 | (rgb[i + 1] >> 3) << 5 | (rgb[i + 2] >> 3)];
  std::vector<std::pair<int, int>> byCount;
  for (auto [colour, count] : counts) byCount.push_back({count, colour});
  std::sort(byCount.rbegin(), byCount.rend());
  palette->clear();
  for (size_t i = 0; i < byCount.size() && i < 256; ++i) {
    const int c = byCount[i].second;
    palette->push_back({png_byte((c >> 10 & 31) * 255 / 31), png_byte((c >> 5 & 31) * 255 / 31), png_byte((c & 31) * 255 / 31)});
  }
  indices->clear();
  for (size_t i = 0; i < rgb.size(); i += 3) {
    int best = 0, bestDistance = 1 << 30;
    for (size_t p = 0; p < palette->size(); ++p) {
      const int dr = rgb[i] - (*palette)[p].red, dg = rgb[i + 1] - (*palette)[p].green, db = rgb[i + 2] - (*palette)[p].blue;
      const int d = dr * dr + dg * dg + db * db;
      if (d < bestDistance) bestDistance = d, best = int(p);
    }
    indices->push_back(std::uint8_t(best));
  }
}

bool WritePalettePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  std::vector<png_color> palette;
  std::vector<std::uint8_t> indices;
  Quantize(rgb, &palette, &indices);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), int(palette.size()));
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, indices.data() + size_t(y) * width);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_clock_pictures PREVIEW.jpg ICON.png\n");
    return 2;
  }
  // A private, empty settings folder: the pictures show the default title.
  const auto home = std::filesystem::temp_directory_path() / "zindleclock-pictures";
  std::filesystem::create_directories(home);
#ifndef _WIN32  // on Windows the settings are in the registry (under Wine: the build's own prefix)
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
#endif
  InstallFontMatcher();

  std::vector<std::uint8_t> preview, icon;
  if (!RenderStill(152, 112, 4, 0.7f, &preview) || !RenderStill(32, 32, 8, 0.55f, &icon)) return 1;
  // At 32 pixels the thin gold lines average out dim: lift the icon's brightness.
  for (std::uint8_t& v : icon) v = std::uint8_t(std::min(255, v * 2));
  const std::string jpeg = EncodeJpeg(preview.data(), 152, 112, 3, 92);
  std::ofstream(argv[1], std::ios::binary) << jpeg;
  if (!WritePalettePng(argv[2], 32, 32, icon)) {
    std::fprintf(stderr, "make_clock_pictures: cannot write %s\n", argv[2]);
    return 1;
  }
  std::filesystem::remove_all(home);
  return 0;
}
