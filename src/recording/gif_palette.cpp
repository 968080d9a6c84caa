/*
 * Builds a frame's colour table and pixel indexes in one pass, using a hash map from packed colour
 * to index, and starts over with a fixed table when the colours do not fit.
 */
#include "recording/gif_palette.h"

#include <unordered_map>

namespace {

constexpr std::size_t kMostColours = 256;

std::uint32_t Key(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

// The entries of a GIF colour table come in powers of two, at least 2.
std::size_t TableSize(std::size_t colours) {
  std::size_t size = 2;
  while (size < colours) size *= 2;
  return size;
}

// Spreads a level of `bits` bits over 0..255, rounding to the nearest: 3 of 3 bits gives (765 + 3)
// / 7 = 109.
std::uint8_t Level(unsigned value, unsigned bits) {
  const unsigned top = (1u << bits) - 1;
  return static_cast<std::uint8_t>((value * 255 + top / 2) / top);
}

GifPalette ReducedPalette(const Picture& picture) {
  GifPalette palette;
  palette.reduced = true;
  for (unsigned i = 0; i < kMostColours; ++i)
    palette.colours.push_back({Level(i >> 5, 3), Level((i >> 2) & 7, 3), Level(i & 3, 2)});
  palette.indexes.reserve(picture.Pixels().size());
  // Keeps the top bits of each channel: (200, 100, 50) gives 192 | 12 | 0 = 204.
  for (const Rgb& p : picture.Pixels())
    palette.indexes.push_back(
        static_cast<std::uint8_t>((p.r & 0xE0) | ((p.g >> 3) & 0x1C) | (p.b >> 6)));
  return palette;
}

}  // namespace

GifPalette MakeGifPalette(const Picture& picture) {
  GifPalette palette;
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  palette.indexes.reserve(picture.Pixels().size());
  for (const Rgb& p : picture.Pixels()) {
    auto found = index.find(Key(p));
    if (found == index.end()) {
      // Checked before inserting, so an index never exceeds 255; the 257th colour discards the
      // exact result.
      if (palette.colours.size() == kMostColours) return ReducedPalette(picture);
      found = index.emplace(Key(p), static_cast<std::uint8_t>(palette.colours.size())).first;
      palette.colours.push_back(p);
    }
    palette.indexes.push_back(found->second);
  }
  // Pads the table with entries no pixel uses: 5 colours become 8.
  palette.colours.resize(TableSize(palette.colours.size()));
  return palette;
}
