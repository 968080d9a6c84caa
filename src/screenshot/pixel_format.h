#pragma once
// The decoders of the colour depths (color_depth.h names which depth uses which): the full
// decode pass of each as the download calls it, and the pixel mapping the incremental painter
// shares with it.

#include <cstddef>
#include <string_view>

#include "screenshot/picture.h"

enum class PixelFormat {
  kMono,       // black and white: one bit a pixel, rows padded to whole bytes
  kColor256,   // 256 colours: one byte a pixel
  kColor4096,  // 4096 colours: one 16-bit word a pixel
};

// One full pass of the format's decoder over the 101 x 80 screen: DecodeMono with white for
// clear and black for set bits, Decode256 with `useClearDisplay`, or Decode4096 (which, like
// DecodeMono, ignores `useClearDisplay`).
void PaintDumpText(PixelFormat format, std::string_view dumpText, Picture& picture,
                   bool useClearDisplay);

// The colour of pixel number k (row by row) of a format of whole bytes a pixel, as the full
// pass paints it. Black and white, a bit a pixel, has no such mapping: black for any k.
Rgb DumpPixel(PixelFormat format, std::string_view dumpText, std::size_t k, bool useClearDisplay);

// Whether "Use Clear Display" changes the format's colours.
bool FollowsClearDisplay(PixelFormat format);
