/*
 * Dispatches through the function pointers a format carries, so no colour depth is named here.
 */
#include "screenshot/pixel_format.h"

void PaintDumpText(const PixelFormat& format, std::string_view dumpText, Picture& picture,
                   bool useClearDisplay) {
  // Unlike pixel, paint is called without a null test, so every format must supply one.
  format.paint(dumpText, picture, useClearDisplay);
}

Rgb DumpPixel(const PixelFormat& format, std::string_view dumpText, std::size_t k,
              bool useClearDisplay) {
  return format.pixel ? format.pixel(dumpText, k, useClearDisplay) : kBlack;
}

bool FollowsClearDisplay(const PixelFormat& format) { return format.followsClearDisplay; }
