/*
 * Draws text from a table of 3 x 5 bitmaps, each packed into 16 bits, and tells how wide it will
 * be.
 */
#include "phone/small_font.h"

#include <cctype>
#include <cstdint>

namespace phone {
namespace {

struct Glyph {
  char c;
  std::uint16_t rows;  // five rows of three bits, the top row in the highest bits
};

// Each row is one octal digit with the left pixel as 4: A is Rows(2, 5, 7, 5, 5), or 025755, so
// its top row has only the middle pixel set.
constexpr std::uint16_t Rows(unsigned r0, unsigned r1, unsigned r2, unsigned r3, unsigned r4) {
  return static_cast<std::uint16_t>(r0 << 12 | r1 << 9 | r2 << 6 | r3 << 3 | r4);
}

constexpr Glyph kGlyphs[] = {
    {'A', Rows(2, 5, 7, 5, 5)}, {'B', Rows(6, 5, 6, 5, 6)},
    {'C', Rows(3, 4, 4, 4, 3)}, {'D', Rows(6, 5, 5, 5, 6)},
    {'E', Rows(7, 4, 6, 4, 7)}, {'F', Rows(7, 4, 6, 4, 4)},
    {'G', Rows(3, 4, 5, 5, 3)}, {'H', Rows(5, 5, 7, 5, 5)},
    {'I', Rows(7, 2, 2, 2, 7)}, {'J', Rows(1, 1, 1, 5, 2)},
    {'K', Rows(5, 5, 6, 5, 5)}, {'L', Rows(4, 4, 4, 4, 7)},
    {'M', Rows(5, 7, 7, 5, 5)}, {'N', Rows(6, 5, 5, 5, 5)},
    {'O', Rows(2, 5, 5, 5, 2)}, {'P', Rows(6, 5, 6, 4, 4)},
    {'Q', Rows(2, 5, 5, 6, 3)}, {'R', Rows(6, 5, 6, 5, 5)},
    {'S', Rows(3, 4, 2, 1, 6)}, {'T', Rows(7, 2, 2, 2, 2)},
    {'U', Rows(5, 5, 5, 5, 7)}, {'V', Rows(5, 5, 5, 5, 2)},
    {'W', Rows(5, 5, 7, 7, 5)}, {'X', Rows(5, 5, 2, 5, 5)},
    {'Y', Rows(5, 5, 2, 2, 2)}, {'Z', Rows(7, 1, 2, 4, 7)},
    {'0', Rows(7, 5, 5, 5, 7)}, {'1', Rows(2, 6, 2, 2, 7)},
    {'2', Rows(6, 1, 2, 4, 7)}, {'3', Rows(6, 1, 2, 1, 6)},
    {'4', Rows(5, 5, 7, 1, 1)}, {'5', Rows(7, 4, 6, 1, 6)},
    {'6', Rows(3, 4, 7, 5, 7)}, {'7', Rows(7, 1, 2, 2, 2)},
    {'8', Rows(7, 5, 7, 5, 7)}, {'9', Rows(7, 5, 7, 1, 6)},
    {'*', Rows(0, 5, 2, 5, 0)}, {'#', Rows(5, 7, 5, 7, 5)},
    {'-', Rows(0, 0, 7, 0, 0)}, {':', Rows(0, 2, 0, 2, 0)},
    {'.', Rows(0, 0, 0, 0, 2)}, {'+', Rows(0, 2, 7, 2, 0)},
    {'/', Rows(1, 1, 2, 4, 4)}, {'?', Rows(6, 1, 2, 0, 2)},
    {'!', Rows(2, 2, 2, 0, 2)}, {' ', 0},
};

std::uint16_t GlyphRows(char c) {
  // The cast to unsigned char matters: toupper is undefined for negative values other than EOF,
  // and bytes above 127 are negative where char is signed.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& glyph : kGlyphs)
    if (glyph.c == upper) return glyph.rows;
  // Ends after one more call because '?' is in the table; without that entry it would recurse
  // without end.
  return GlyphRows('?');
}

}  // namespace

void DrawText(Picture& picture, int x, int y, const std::string& text, Rgb ink, int scale) {
  for (const char c : text) {
    const std::uint16_t rows = GlyphRows(c);
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int column = 0; column < 3; ++column) {
        // The top left pixel is bit 4 * 3 + 2 = 14, the bottom right one bit 0. Clear bits are
        // skipped, so the background shows through.
        if (((rows >> ((kGlyphHeight - 1 - row) * 3 + (2 - column))) & 1) == 0) continue;
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx)
            picture.SetPixel(x + column * scale + dx, y + row * scale + dy, ink);
      }
    x += kGlyphAdvance * scale;
  }
}

int TextWidth(const std::string& text, int scale) {
  if (text.empty()) return 0;
  // Three characters take 3 * 4 - 1 = 11 pixels, or 22 at scale 2. Empty text is handled above,
  // since it would give -1 here.
  return (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}

}  // namespace phone
