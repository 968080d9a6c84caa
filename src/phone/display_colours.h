#pragma once
// The colours a display buffer value shows as, once the download has decoded it: the phone's
// own copy of the three colour maps, so that it can pick, for every pixel of its picture, the
// value that comes back as the nearest colour the depth can show.
//
// 256 colours: byte RRRGGGBB; the tinted map (red, green and blue level tables, 0xC0 pure
// green) or the clear map (L[k] = 255 k / 7; blue from bits 2..0, bit 2 shared with green).
// 4096 colours: word 0x0RGB with the decoder's carry and replacement rules.

#include <cstdint>

#include "screenshot/picture.h"

namespace phone {

Rgb ShownColour256(std::uint8_t value, bool clearDisplay);
Rgb ShownColour4096(std::uint16_t word);
// Black and white: a set bit is black, a clear bit white.
Rgb ShownColourMono(bool set);

}  // namespace phone
