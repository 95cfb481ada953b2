// Pictures the window backends show (window icons, button glyphs), decoded from the bytes of a
// built-in resource: PNG, Windows icon (.ico, with PNG or bitmap images inside) or Windows
// bitmap (.bmp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TRgbaPicture {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgba;  // top row first, 4 bytes a pixel, straight alpha
};

// From an icon file, the image whose width is nearest to preferredSize (the deepest colour on a
// tie). Returns false with a message in *error (may be nullptr) when the bytes are no picture
// of these kinds or are damaged.
bool DecodePicture(std::string_view bytes, int preferredSize, TRgbaPicture& picture, std::string* error);

// The toolkit's OK glyph: a green tick on a clear 16 x 16 square.
TRgbaPicture CheckMarkGlyph();

// The picture at width x height: each new pixel the average of the old area it covers (weighted
// by coverage and by opacity), so doubling repeats pixels and halving averages them. An empty
// picture or size gives an empty picture.
TRgbaPicture ResizedPicture(const TRgbaPicture& picture, int width, int height);
