/*
 * Converts between a picture and display buffer bytes by way of the colours each value shows as.
 * Encoding builds a table of shown colours for the depth once, finds the nearest value for each
 * pixel and stores it with PutDisplayValue; decoding reads the stored value and asks the colour
 * functions directly. Both directions compute byte and bit positions on their own, so a layout
 * change in PutDisplayValue needs its mirror in DecodeDisplay.
 */
#include "phone/display_encoder.h"

#include <limits>
#include <unordered_map>
#include <utility>

#include "phone/display_colours.h"

namespace phone {
namespace {

constexpr int kWidth = Picture::kScreenWidth;
constexpr int kHeight = Picture::kScreenHeight;
// Black and white: a row of 101 bits padded to whole bytes.
constexpr int kMonoRowBytes = (kWidth + 7) / 8;

// With channels of 0..255 the sum is at most 3 * 255 * 255 = 195075, well within an int. No root
// is taken, since only the order of distances matters.
int Distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r;
  const int dg = a.g - b.g;
  const int db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

std::uint32_t Key(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

// Nearest value among the shown colours of all values 0..N-1, remembered per colour: a
// picture has few distinct colours, and even a photograph needs at most 8080 searches.
class NearestValue {
 public:
  // Counting down lets the smallest value write its key last and win: shown colours A, B, A leave
  // A cached as 0, not 2.
  explicit NearestValue(std::vector<Rgb> shown) : shown_(std::move(shown)) {
    // A colour the depth shows exactly needs no search: the smallest value showing it.
    for (unsigned value = shown_.size(); value-- > 0;) cache_[Key(shown_[value])] = value;
  }

  unsigned For(Rgb colour) {
    const auto found = cache_.find(Key(colour));
    if (found != cache_.end()) return found->second;
    unsigned best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (unsigned value = 0; value < shown_.size(); ++value) {
      const int d = Distance(shown_[value], colour);
      // Strictly less, so on a tie the earlier and therefore smaller value stays.
      if (d < bestDistance) {
        best = value;
        bestDistance = d;
      }
    }
    cache_.emplace(Key(colour), best);
    return best;
  }

 private:
  std::vector<Rgb> shown_;
  std::unordered_map<std::uint32_t, unsigned> cache_;
};

std::uint8_t ByteAt(const std::vector<std::uint8_t>& buffer, std::size_t index) {
  return index < buffer.size() ? buffer[index] : 0;
}

// The index of a colour in the result is the value that shows it, which NearestValue hands back,
// so the colours must be appended in value order. `clearDisplay` changes only the 256 colour
// table.
std::vector<Rgb> ShownColours(ColorDepth depth, bool clearDisplay) {
  switch (depth) {
    case ColorDepth::kBlackWhite:
      return {ShownColourMono(false), ShownColourMono(true)};
    case ColorDepth::k256: {
      std::vector<Rgb> shown;
      for (unsigned v = 0; v < 256; ++v)
        shown.push_back(ShownColour256(static_cast<std::uint8_t>(v), clearDisplay));
      return shown;
    }
    case ColorDepth::k4096: {
      std::vector<Rgb> shown;
      for (unsigned w = 0; w < 4096; ++w)
        shown.push_back(ShownColour4096(static_cast<std::uint16_t>(w)));
      return shown;
    }
  }
  return {};
}

// Whether this phone encodes a depth: a row the program's table gained is no depth of the
// phone until it has an encoder here (the switch names every depth the phone has).
bool HasEncoder(ColorDepth depth) {
  switch (depth) {
    case ColorDepth::kBlackWhite:
    case ColorDepth::k256:
    case ColorDepth::k4096:
      return true;
  }
  return false;
}

}  // namespace

// The enumerator's number is the table entry looked up; the result is dereferenced at once, so
// `depth` must have a row there.
const ::ColorDepth& DepthRow(ColorDepth depth) {
  return *ColorDepthForEntry(static_cast<int>(depth));
}

std::optional<ColorDepth> DepthForWord(std::string_view word) {
  const ::ColorDepth* row = ColorDepthForWord(word);
  if (!row) return std::nullopt;
  // The cast can give a number that no enumerator has; HasEncoder then matches no case and the
  // word is refused like an unknown one.
  const auto depth = static_cast<ColorDepth>(row->entry);
  if (!HasEncoder(depth)) return std::nullopt;
  return depth;
}

std::size_t DisplayBufferSize(ColorDepth depth) {
  return static_cast<std::size_t>(DepthRow(depth).dumpSize);
}

std::uint8_t DefaultDisplayType(ColorDepth depth) {
  switch (depth) {
    case ColorDepth::kBlackWhite:
      return 0x12;
    case ColorDepth::k256:
      return 0x21;
    case ColorDepth::k4096:
      return 0x22;
  }
  return 0x22;
}

// Builds the whole table of shown colours for a single lookup; EncodeDisplay keeps one
// NearestValue for all its pixels instead.
unsigned NearestDisplayValue(Rgb colour, ColorDepth depth, bool clearDisplay) {
  return NearestValue(ShownColours(depth, clearDisplay)).For(colour);
}

void PutDisplayValue(std::vector<std::uint8_t>& buffer, ColorDepth depth, int x, int y,
                     unsigned value) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  switch (depth) {
    case ColorDepth::kBlackWhite: {
      // Pixel (10, 2) is in byte 2 * 13 + 10 / 8 = 27, under mask 0x80 >> 2 = 0x20. Only that bit
      // changes, so the seven neighbours keep theirs.
      std::uint8_t& byte = buffer[static_cast<std::size_t>(y * kMonoRowBytes + x / 8)];
      const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      byte = value != 0 ? byte | bit : byte & static_cast<std::uint8_t>(~bit);
      break;
    }
    case ColorDepth::k256:
      buffer[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>(value);
      break;
    case ColorDepth::k4096: {
      // Pixel (3, 1) starts at byte 2 * (101 + 3) = 208; the value 0x0F80 is stored there as 0x80,
      // then 0x0F.
      const std::size_t at = 2 * static_cast<std::size_t>(y * kWidth + x);
      buffer[at] = static_cast<std::uint8_t>(value & 0xFF);
      buffer[at + 1] = static_cast<std::uint8_t>(value >> 8);
      break;
    }
  }
}

std::vector<std::uint8_t> EncodeDisplay(const Picture& picture, ColorDepth depth,
                                        bool clearDisplay) {
  // Starting from zero matters in black and white: no pixel reaches the three padding bits of a
  // row, so they stay 0.
  std::vector<std::uint8_t> buffer(DisplayBufferSize(depth), 0);
  NearestValue nearest(ShownColours(depth, clearDisplay));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      PutDisplayValue(buffer, depth, x, y, nearest.For(picture.Pixel(x, y)));
  return buffer;
}

Picture DecodeDisplay(const std::vector<std::uint8_t>& buffer, ColorDepth depth,
                      bool clearDisplay) {
  Picture picture(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Rgb colour;
      switch (depth) {
        case ColorDepth::kBlackWhite:
          // The shift brings the pixel's bit up to 0x80: for x = 10 the bit 0x20 moves left by 2.
          // A missing byte reads as 0 and so shows white here, but black in 4096 colours.
          colour = ShownColourMono((ByteAt(buffer, y * kMonoRowBytes + x / 8) << (x % 8)) & 0x80);
          break;
        case ColorDepth::k256:
          colour = ShownColour256(ByteAt(buffer, y * kWidth + x), clearDisplay);
          break;
        case ColorDepth::k4096: {
          const std::size_t at = 2 * static_cast<std::size_t>(y * kWidth + x);
          colour = ShownColour4096(
              static_cast<std::uint16_t>(ByteAt(buffer, at) | (ByteAt(buffer, at + 1) << 8)));
          break;
        }
      }
      picture.SetPixel(x, y, colour);
    }
  return picture;
}

}  // namespace phone
