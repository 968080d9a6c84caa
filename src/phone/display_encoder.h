#pragma once
// The phone's display buffer: a picture encoded in one of the three layouts, and back.
//   black and white: rows of 13 bytes, bits from the most significant bit of a row's first
//     byte on, bit x = pixel x, set = black; the last three bits of each row are 0.
//   256 colours: one byte per pixel, row after row.
//   4096 colours: one word 0x0RGB per pixel, least significant byte first.
// Each pixel gets the value whose shown colour (display_colours.h) is nearest to it (squared
// RGB distance; on a tie the smallest value), so decoding the buffer gives the picture at the
// nearest colours the depth can show.

#include <cstdint>
#include <vector>

#include "phone/virtual_phone.h"
#include "screenshot/picture.h"

namespace phone {

// `picture` must be 101 x 80 (other sizes: pixels outside read as black, as Picture does).
std::vector<std::uint8_t> EncodeDisplay(const Picture& picture, ColorDepth depth,
                                        bool clearDisplay);

// The value whose shown colour is nearest to `colour` (as EncodeDisplay picks it): 0 or 1 in
// black and white (1 = black), a byte in 256 colours, a word 0x0RGB in 4096 colours.
unsigned NearestDisplayValue(Rgb colour, ColorDepth depth, bool clearDisplay);

// Puts `value` (as NearestDisplayValue gives it) at pixel (x, y) of a buffer of DisplayBufferSize
// bytes; a pixel outside 101 x 80 is ignored.
void PutDisplayValue(std::vector<std::uint8_t>& buffer, ColorDepth depth, int x, int y,
                     unsigned value);

// The picture a buffer shows; bytes missing at the end read as 0.
Picture DecodeDisplay(const std::vector<std::uint8_t>& buffer, ColorDepth depth, bool clearDisplay);

}  // namespace phone
