#pragma once
// The three colour depths of the phone's display, told apart by the size of their screen dump,
// and the full decode pass of each as the download calls it.

#include <cstddef>
#include <optional>
#include <string_view>

#include "screenshot/picture.h"

enum class PixelFormat {
  kMono,       // black and white, 1040 bytes
  kColor256,   // 256 colours, 8080 bytes
  kColor4096,  // 4096 colours, 16160 bytes
};

// 1040, 8080 and 16160 bytes name the three depths; any other size none (nothing is painted).
std::optional<PixelFormat> PixelFormatForDumpSize(std::size_t dumpSize);

// One full pass of the format's decoder over the 101 x 80 screen: DecodeMono with white for
// clear and black for set bits, Decode256 with `useClearDisplay`, or Decode4096 (which, like
// DecodeMono, ignores `useClearDisplay`).
void PaintDumpText(PixelFormat format, std::string_view dumpText, Picture& picture,
                   bool useClearDisplay);
