#pragma once
// The decoders: a dump text (see dump_text.h) painted into a picture, one for each colour
// depth of the phone's display. Each pass parses the text from its start and writes every
// pixel of the width x height area; a text shorter than a full dump paints its missing bytes
// as value 0, a longer one is read only as far as the area reaches. None of them fails.
//
// Dump layouts, row after row from the top, no gap between rows:
//   black and white  13 bytes a row, one bit a pixel, most significant bit first; the three
//                    lowest bits of a row's 13th byte are not shown; a set bit is dark
//   256 colours      one byte a pixel
//   4096 colours     one 16-bit word a pixel, low byte first

#include <cstddef>
#include <string_view>

#include "screenshot/picture.h"

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

// Bits in one row of a black-and-white dump: the width rounded up to whole bytes.
constexpr std::size_t MonoRowBits(int width) {
  return (static_cast<std::size_t>(width < 0 ? 0 : width) + 7) / 8 * 8;
}

// The colour of pixel number k (row by row) of a 256-colour or 4096-colour dump text; the
// one mapping that the whole-pass decoders and the incremental painter share.
Rgb Pixel256(std::string_view dumpText, std::size_t k, bool useClearDisplay);
Rgb Pixel4096(std::string_view dumpText, std::size_t k);

// Black and white. Sizes the picture to width x height first (an empty picture gets its
// bitmap here), then paints: pixel (x, y) shows bit y * s + x of the bit text (HexToBits),
// s being the width rounded up to a multiple of 8; `setColour` for a "1", `clearColour` for a
// "0" or a bit beyond the text. Called as (picture, 101, 80, text, kWhite, kBlack).
void DecodeMono(Picture& picture, int width, int height, std::string_view dumpText, Rgb clearColour,
                Rgb setColour);

// 256 colours. Paints into the picture as it is; an empty picture first gets a bitmap of the
// screen's size (101 x 80). Pixel (x, y) shows dump byte y * width + x through
// MapColor256Clear when `useClearDisplay` is set, else MapColor256. The caller reads
// "Use Clear Display" for every pass.
void Decode256(std::string_view dumpText, Picture& picture, int width, int height,
               bool useClearDisplay);

// 4096 colours. Paints into the picture as Decode256 does. Pixel k = y * width + x shows
// MapColor4096 of the word made of dump bytes 2k (low) and 2k + 1 (high).
void Decode4096(std::string_view dumpText, Picture& picture, int width, int height);

// The decoders in the one shape a PixelFormat holds (pixel_format.h): a pass over the whole
// 101 x 80 screen (black and white with white for clear and black for set bits), and a pixel's
// colour, each taking "Use Clear Display" whether it plays a part or not.
void PaintMonoScreen(std::string_view dumpText, Picture& picture, bool useClearDisplay);
void Paint256Screen(std::string_view dumpText, Picture& picture, bool useClearDisplay);
void Paint4096Screen(std::string_view dumpText, Picture& picture, bool useClearDisplay);
Rgb ScreenPixel4096(std::string_view dumpText, std::size_t k, bool useClearDisplay);
