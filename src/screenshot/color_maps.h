#pragma once
// The colour maps of the three display depths: a pixel's raw value to the colour it shows.

#include <cstdint>

#include "screenshot/picture.h"

// 256-colour displays, tinted mapping (while "Use Clear Display" is off): 0xC0 is pure green;
// otherwise red from bits 7..5, green from bits 4..2 and blue from bits 1..0, each through the
// display's own level table.
Rgb MapColor256(std::uint8_t value);

// 256-colour displays, clear mapping (while "Use Clear Display" is on): 0xC0 is pure green;
// otherwise red from bits 7..5, green from bits 4..2 and blue from bits 2..0 (bit 2 counts for
// green and blue), each spread evenly over 0..255.
Rgb MapColor256Clear(std::uint8_t value);

// 4096-colour displays: a 16-bit pixel word whose low twelve bits hold red (11..8), green
// (7..4) and blue (3..0). The panel shows only those twelve bits, so the top four bits are
// ignored whatever they hold: 0xF123 and 0x1123 read as 0x123. A level counts the 256s
// (or 16s) that can be taken away while more than one of them remains, one less than the
// digit when everything under it is zero (0x0F0 shows green 238, 0x300 counts red 2), and a result
// of green 255 with blue 0 is replaced by black, grey (17, 17, 17), white, or the red one step
// stronger with no green.
Rgb MapColor4096(std::uint16_t word);
