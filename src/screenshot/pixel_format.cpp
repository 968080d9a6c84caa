/*
 * Picks the decoder that matches a pixel format, for a whole screen or for one pixel, so that
 * ScreenPainter can use either without naming a decoder.
 */
#include "screenshot/pixel_format.h"

#include "screenshot/decoders.h"

void PaintDumpText(PixelFormat format, std::string_view dumpText, Picture& picture,
                   bool useClearDisplay) {
  constexpr int w = Picture::kScreenWidth;
  constexpr int h = Picture::kScreenHeight;
  switch (format) {
    case PixelFormat::kMono:
      DecodeMono(picture, w, h, dumpText, kWhite, kBlack);
      break;
    case PixelFormat::kColor256:
      Decode256(dumpText, picture, w, h, useClearDisplay);
      break;
    case PixelFormat::kColor4096:
      Decode4096(dumpText, picture, w, h);
      break;
  }
}

Rgb DumpPixel(PixelFormat format, std::string_view dumpText, std::size_t k, bool useClearDisplay) {
  switch (format) {
    case PixelFormat::kColor256:
      return Pixel256(dumpText, k, useClearDisplay);
    case PixelFormat::kColor4096:
      return Pixel4096(dumpText, k);
    case PixelFormat::kMono:
      // ScreenPainter paints one-bit pixels in PaintMonoBits and does not come here for them.
      break;
  }
  return kBlack;
}

// ScreenPainter starts over on a changed option only where this is true; a format wrongly left out
// would keep pixels in the old colours.
bool FollowsClearDisplay(PixelFormat format) { return format == PixelFormat::kColor256; }
