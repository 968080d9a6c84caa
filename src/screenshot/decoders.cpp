/*
 * Turns dump text into pixels: black and white by expanding the whole text to bits first, the
 * colour depths by fetching the bytes of one pixel at a time. Pixel256 and Pixel4096 hold the step
 * from bytes to colour and PaintPixelByPixel the walk over the area, so a pixel asked for alone
 * gets the same colour as in a full pass. The functions for the whole screen fix the size and
 * bring the decoders to one signature.
 */
#include "screenshot/decoders.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "screenshot/color_maps.h"
#include "screenshot/dump_text.h"

namespace {

// The picture control's own size is what the first pixel write of a byte-wise decoder gives
// an empty picture.
void EnsureBitmap(Picture& picture) {
  if (picture.Empty()) picture.Resize(Picture::kScreenWidth, Picture::kScreenHeight);
}

// The colour decoders' pass: pixel k = y * width + x of the width x height area gets
// pixelOf(k); an empty picture first gets the screen's bitmap.
template <typename PixelOf>
void PaintPixelByPixel(Picture& picture, int width, int height, const PixelOf& pixelOf) {
  // Leaves before EnsureBitmap, so an area without pixels keeps an empty picture empty, and no
  // negative width reaches the unsigned index below.
  if (width <= 0 || height <= 0) return;
  EnsureBitmap(picture);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t k = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x);
      picture.SetPixel(x, y, pixelOf(k));
    }
  }
}

}  // namespace

Rgb Pixel256(std::string_view dumpText, std::size_t k, bool useClearDisplay) {
  const std::uint8_t value = DumpByte(dumpText, k);
  return useClearDisplay ? MapColor256Clear(value) : MapColor256(value);
}

Rgb Pixel4096(std::string_view dumpText, std::size_t k) {
  // The low byte comes first: bytes 0x23, 0x01 at 2k and 2k + 1 give the word 0x0123.
  const auto word =
      static_cast<std::uint16_t>(DumpByte(dumpText, 2 * k + 1) << 8 | DumpByte(dumpText, 2 * k));
  return MapColor4096(word);
}

void DecodeMono(Picture& picture, int width, int height, std::string_view dumpText, Rgb clearColour,
                Rgb setColour) {
  const std::string bits = HexToBits(dumpText);
  picture.Resize(width, height);
  // Read back: a negative size has become 0.
  const int w = picture.Width();
  const int h = picture.Height();
  // Rows start on whole bytes: for width 101 the stride is 104, so pixel (0, 1) is bit 104 and the
  // padding bits 101 to 103 are skipped.
  const std::size_t stride = MonoRowBits(w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t r = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x);
      // The length test has to come before bits[r], as a short text ends before the area does.
      picture.SetPixel(x, y, r < bits.size() && bits[r] == '1' ? setColour : clearColour);
    }
  }
}

void Decode256(std::string_view dumpText, Picture& picture, int width, int height,
               bool useClearDisplay) {
  PaintPixelByPixel(picture, width, height,
                    [&](std::size_t k) { return Pixel256(dumpText, k, useClearDisplay); });
}

void Decode4096(std::string_view dumpText, Picture& picture, int width, int height) {
  PaintPixelByPixel(picture, width, height, [&](std::size_t k) { return Pixel4096(dumpText, k); });
}

void PaintMonoScreen(std::string_view dumpText, Picture& picture, bool /*useClearDisplay*/) {
  // White goes in as the clear colour and black as the set one; swapping them would give a
  // negative.
  DecodeMono(picture, Picture::kScreenWidth, Picture::kScreenHeight, dumpText, kWhite, kBlack);
}

void Paint256Screen(std::string_view dumpText, Picture& picture, bool useClearDisplay) {
  Decode256(dumpText, picture, Picture::kScreenWidth, Picture::kScreenHeight, useClearDisplay);
}

void Paint4096Screen(std::string_view dumpText, Picture& picture, bool /*useClearDisplay*/) {
  Decode4096(dumpText, picture, Picture::kScreenWidth, Picture::kScreenHeight);
}

Rgb ScreenPixel4096(std::string_view dumpText, std::size_t k, bool /*useClearDisplay*/) {
  return Pixel4096(dumpText, k);
}
