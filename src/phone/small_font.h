#pragma once
// A 3 x 5 pixel font for the screens of the keypad phone: A-Z (lower case drawn as upper
// case), 0-9 and " * # - : . + / ? !"; any other character is drawn as "?". Each character
// takes 4 pixels across (a blank column after it) and 5 down, times the scale.

#include <string>

#include "screenshot/picture.h"

namespace phone {

inline constexpr int kGlyphAdvance = 4;
inline constexpr int kGlyphHeight = 5;

// Draws `text` with its top-left corner at (x, y); pixels off the picture are left out.
void DrawText(Picture& picture, int x, int y, const std::string& text, Rgb ink, int scale = 1);

// The width `text` takes, without the blank column after its last character.
int TextWidth(const std::string& text, int scale = 1);

}  // namespace phone
