#pragma once
// The decoder of a colour depth (color_depth.h names which depth uses which) as data: the full
// decode pass the download calls, the pixel mapping the incremental painter shares with it,
// and whether "Use Clear Display" plays a part. A format is its functions, so a further depth
// brings its decoder here as one more constant and nothing that paints has to learn its name.

#include <cstddef>
#include <string_view>

#include "screenshot/decoders.h"
#include "screenshot/picture.h"

struct PixelFormat {
  // One full pass over the 101 x 80 screen.
  void (*paint)(std::string_view dumpText, Picture& picture, bool useClearDisplay);
  // The colour of pixel number k (row by row), for a format of whole bytes a pixel; nullptr
  // for one of a bit a pixel, which the painter paints bit by bit.
  Rgb (*pixel)(std::string_view dumpText, std::size_t k, bool useClearDisplay);
  bool followsClearDisplay;  // whether "Use Clear Display" changes the colours

  bool operator==(const PixelFormat&) const = default;

  static const PixelFormat kMono;       // black and white: one bit a pixel, rows padded to bytes
  static const PixelFormat kColor256;   // 256 colours: one byte a pixel
  static const PixelFormat kColor4096;  // 4096 colours: one 16-bit word a pixel
};

// The functions are named ones of decoders.h, not lambdas: a format is compared by its
// functions, and a lambda's function would be another in every file that reads this header.
inline constexpr PixelFormat PixelFormat::kMono{PaintMonoScreen, nullptr, false};
inline constexpr PixelFormat PixelFormat::kColor256{Paint256Screen, Pixel256, true};
inline constexpr PixelFormat PixelFormat::kColor4096{Paint4096Screen, ScreenPixel4096, false};

// One full pass of the format's decoder over the screen, with `useClearDisplay` for a format
// that follows it.
void PaintDumpText(const PixelFormat& format, std::string_view dumpText, Picture& picture,
                   bool useClearDisplay);

// The colour of pixel number k of a format of whole bytes a pixel, as the full pass paints it.
// Black and white, a bit a pixel, has no such mapping: black for any k.
Rgb DumpPixel(const PixelFormat& format, std::string_view dumpText, std::size_t k,
              bool useClearDisplay);

// Whether "Use Clear Display" changes the format's colours.
bool FollowsClearDisplay(const PixelFormat& format);
