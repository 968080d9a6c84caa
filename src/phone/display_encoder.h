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

// The picture a buffer shows; bytes missing at the end read as 0.
Picture DecodeDisplay(const std::vector<std::uint8_t>& buffer, ColorDepth depth, bool clearDisplay);

}  // namespace phone
