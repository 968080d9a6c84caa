/*
 * Computes the test card pixel by pixel: the row picks the band, and the position within the band
 * picks the colour.
 */
#include "phone/test_card.h"

#include <array>
#include <cstdint>

namespace phone {

Picture MakeTestCard() {
  constexpr int w = Picture::kScreenWidth;
  constexpr int h = Picture::kScreenHeight;
  Picture card(w, h);
  constexpr std::array<Rgb, 8> kBars = {Rgb{255, 255, 255}, Rgb{255, 255, 0}, Rgb{0, 255, 255},
                                        Rgb{0, 255, 0},     Rgb{255, 0, 255}, Rgb{255, 0, 0},
                                        Rgb{0, 0, 255},     Rgb{0, 0, 0}};
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      const int inner = x - 1;  // 0..98
      // Spans the full range: 0 at the left edge and 98 * 255 / 98 = 255 at the right one.
      const auto level = static_cast<std::uint8_t>(inner * 255 / (w - 3));
      Rgb c;
      if (y < 25) {
        // Dividing by 99 keeps the index in range: the last column gives 98 * 8 / 99 = 7.
        c = kBars[static_cast<std::size_t>(inner * 8 / (w - 2))];
      } else if (y < 33) {
        c = {level, level, level};
      } else if (y < 41) {
        c = {level, 0, 0};
      } else if (y < 49) {
        c = {0, level, 0};
      } else if (y < 57) {
        c = {0, 0, level};
      } else if (x < w / 2) {
        c = ((x / 3 + y / 3) % 2 == 0) ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
      } else {
        const int dx = x - w / 2;
        const int dy = y - 57;
        c = (dx == dy || dx == dy + 1) ? Rgb{255, 255, 255} : Rgb{0, 0, 128};
      }
      card.SetPixel(x, y, c);
    }
  // Painted after the bands, since it covers part of the checkerboard.
  for (int y = 58; y < 64; ++y)
    for (int x = 2; x < 10; ++x) card.SetPixel(x, y, {255, 255, 255});
  return card;  // the frame stays black: new pixels are black
}

}  // namespace phone
