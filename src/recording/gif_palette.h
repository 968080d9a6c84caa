#pragma once
// The colours of one GIF frame: a picture as indexes into at most 256 colours.
// - At most 256 distinct colours: each colour its own entry, in the order of first appearance
//   (row after row), so the frame comes back exactly.
// - More: every pixel is reduced to the 3-3-2 cube (three bits of red, three of green, two of
//   blue; index RRRGGGBB), whose entries are the levels spread evenly over 0..255. The same
//   picture always gives the same result.

#include <cstdint>
#include <vector>

#include "screenshot/picture.h"

struct GifPalette {
  std::vector<Rgb> colours;           // 2 to 256 entries, a power of two (unused ones black)
  std::vector<std::uint8_t> indexes;  // one per pixel, row after row
  bool reduced = false;               // more than 256 colours: the 3-3-2 cube
};

GifPalette MakeGifPalette(const Picture& picture);
