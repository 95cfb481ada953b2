/*
 * Makes RGBA textures from pictures, fits them to power-of-two sides and reduces them to mipmaps.
 * ToPowerOfTwo gets each side from PowerOfTwoSide and hands both to Resample, which filters along
 * X and then Y with the weights TentTaps prepares. MipmapChain does its own 2 x 2 averaging and
 * does not use the tent filter. Each step returns its own pixels, and nothing is shared between
 * calls.
 */
#include "TextureImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// For one output pixel: the source pixels it reads and their weights (summing to 1).
struct TTap {
  // Can be negative near an edge, and the taps can run past the far end; Resample clamps each
  // index as it reads.
  int first = 0;
  std::vector<float> weights;
};

// Tent-filter taps along one axis from srcLength to dstLength pixels, sample centres aligned.
std::vector<TTap> TentTaps(int srcLength, int dstLength) {
  const double ratio = double(srcLength) / dstLength;
  // At least one source pixel, so enlarging blends neighbouring pixels.
  const double radius = std::max(1.0, ratio);
  std::vector<TTap> taps(static_cast<size_t>(dstLength));
  for (int x = 0; x < dstLength; ++x) {
    const double centre = (x + 0.5) * ratio - 0.5;
    // The bounds leave out pixels exactly one radius away, whose weight is 0. For 4 pixels to 2,
    // output 0 has centre 0.5 and radius 2, so it reads -1 to 2 with weights 0.25, 0.75, 0.75,
    // 0.25; divided by their sum, 2, these become 0.125, 0.375, 0.375, 0.125.
    const int first = int(std::floor(centre - radius)) + 1;
    const int last = int(std::ceil(centre + radius)) - 1;
    TTap& tap = taps[size_t(x)];
    tap.first = first;
    double sum = 0;
    for (int i = first; i <= last; ++i) {
      const double w = std::max(0.0, 1.0 - std::abs(i - centre) / radius);
      tap.weights.push_back(float(w));
      sum += w;
    }
    for (float& w : tap.weights) w = float(w / sum);
  }
  return taps;
}

int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

}  // namespace

TTextureImage TextureFromPicture(const TRgbImage& picture) {
  TTextureImage texture;
  texture.Width = picture.Width;
  texture.Height = picture.Height;
  texture.Pixels.resize(size_t(picture.Width) * size_t(picture.Height) * 4);
  for (int y = 0; y < picture.Height; ++y) {
    // Output row 0 reads the picture's last row, which does the flip. Source rows must be packed,
    // 3 bytes a pixel.
    const std::uint8_t* src = picture.Pixels.data() + size_t(picture.Height - 1 - y) * size_t(picture.Width) * 3;
    std::uint8_t* dst = texture.Pixels.data() + size_t(y) * size_t(picture.Width) * 4;
    for (int x = 0; x < picture.Width; ++x, src += 3, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = 255;
    }
  }
  return texture;
}

int PowerOfTwoSide(int side, int maxSide) {
  // Comparing with half of maxSide keeps the doubling from overflowing. A maxSide of 3000 gives a
  // cap of 2048, so side 300 becomes 512 and side 3000 becomes 2048.
  int cap = 1;
  while (cap <= maxSide / 2) cap *= 2;
  int result = 1;
  while (result < side && result < cap) result *= 2;
  return result;
}

TTextureImage Resample(const TTextureImage& image, int width, int height) {
  if (width == image.Width && height == image.Height) return image;
  TTextureImage out;
  out.Width = width;
  out.Height = height;
  out.Pixels.resize(size_t(width) * size_t(height) * 4);
  // An empty source has nothing to sample, so the result keeps its zeroed pixels.
  if (image.Width <= 0 || image.Height <= 0 || width <= 0 || height <= 0) return out;

  // Horizontal pass into floats, then vertical pass into bytes.
  const std::vector<TTap> xTaps = TentTaps(image.Width, width);
  const std::vector<TTap> yTaps = TentTaps(image.Height, height);
  // Output width by source height. Floats keep the fractions, so rounding happens just once, after
  // the vertical pass.
  std::vector<float> rows(size_t(width) * size_t(image.Height) * 4);
  for (int y = 0; y < image.Height; ++y) {
    const std::uint8_t* src = image.Pixels.data() + size_t(y) * size_t(image.Width) * 4;
    float* dst = rows.data() + size_t(y) * size_t(width) * 4;
    for (int x = 0; x < width; ++x) {
      const TTap& tap = xTaps[size_t(x)];
      float sum[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < tap.weights.size(); ++k) {
        const std::uint8_t* p = src + size_t(Clamp(tap.first + int(k), 0, image.Width - 1)) * 4;
        for (int c = 0; c < 4; ++c) sum[c] += tap.weights[k] * p[c];
      }
      std::memcpy(dst + size_t(x) * 4, sum, sizeof sum);
    }
  }
  for (int y = 0; y < height; ++y) {
    const TTap& tap = yTaps[size_t(y)];
    std::uint8_t* dst = out.Pixels.data() + size_t(y) * size_t(width) * 4;
    // Channels need no separate loop here: each of the width * 4 floats in a row is its own
    // column.
    for (int x = 0; x < width * 4; ++x) {
      float sum = 0;
      for (size_t k = 0; k < tap.weights.size(); ++k) {
        const int row = Clamp(tap.first + int(k), 0, image.Height - 1);
        sum += tap.weights[k] * rows[size_t(row) * size_t(width) * 4 + size_t(x)];
      }
      dst[x] = std::uint8_t(Clamp(int(std::lround(sum)), 0, 255));
    }
  }
  return out;
}

TTextureImage ToPowerOfTwo(const TTextureImage& image, int maxSide) {
  return Resample(image, PowerOfTwoSide(image.Width, maxSide), PowerOfTwoSide(image.Height, maxSide));
}

std::vector<TTextureImage> MipmapChain(TTextureImage base) {
  std::vector<TTextureImage> chain;
  chain.push_back(std::move(base));
  while (chain.back().Width > 1 || chain.back().Height > 1) {
    // This refers to an element of chain, so the next level is finished before push_back, which
    // may move the elements.
    const TTextureImage& src = chain.back();
    TTextureImage next;
    next.Width = std::max(1, src.Width / 2);
    next.Height = std::max(1, src.Height / 2);
    next.Pixels.resize(size_t(next.Width) * size_t(next.Height) * 4);
    for (int y = 0; y < next.Height; ++y) {
      // A side of 1 reads its single row or column twice, so a 4 x 1 level averages pairs.
      const int y0 = std::min(2 * y, src.Height - 1), y1 = std::min(2 * y + 1, src.Height - 1);
      for (int x = 0; x < next.Width; ++x) {
        const int x0 = std::min(2 * x, src.Width - 1), x1 = std::min(2 * x + 1, src.Width - 1);
        auto at = [&](int px, int py) { return src.Pixels.data() + (size_t(py) * size_t(src.Width) + size_t(px)) * 4; };
        const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
        std::uint8_t* dst = next.Pixels.data() + (size_t(y) * size_t(next.Width) + size_t(x)) * 4;
        // Adding 2 rounds to nearest: 10, 10, 11, 11 sum to 42 and give 11, where plain division
        // would give 10.
        for (int k = 0; k < 4; ++k) dst[k] = std::uint8_t((a[k] + b[k] + c[k] + d[k] + 2) / 4);
      }
    }
    chain.push_back(std::move(next));
  }
  return chain;
}
