/*
 * Draws numbered frames over a picture that is encoded once, in the constructor. Frame() works on
 * a copy of that buffer and depends only on its number, so frames can be asked for in any order.
 */
#include "phone/display_animation.h"

#include "phone/display_encoder.h"

namespace phone {
namespace {

constexpr int kWidth = Picture::kScreenWidth;
constexpr int kHeight = Picture::kScreenHeight;
constexpr int kDigits = 6;
constexpr int kDigitWidth = 3;
constexpr int kDigitHeight = 5;
constexpr int kBoxWidth = 1 + kDigits * (kDigitWidth + 1);
constexpr int kBoxHeight = kDigitHeight + 2;

// Rows of each digit, top first; bit 2 is the left column.
constexpr std::uint8_t kFont[10][kDigitHeight] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

}  // namespace

// Each colour search builds the depth's whole colour table, so both drawing values are found once
// here and kept.
DisplayAnimation::DisplayAnimation(const Picture& picture, ColorDepth depth, bool clearDisplay)
    : depth_(depth),
      base_(EncodeDisplay(picture, depth, clearDisplay)),
      ink_(NearestDisplayValue({0, 0, 0}, depth, clearDisplay)),
      paper_(NearestDisplayValue({255, 255, 255}, depth, clearDisplay)) {}

std::vector<std::uint8_t> DisplayAnimation::Frame(unsigned number) const {
  std::vector<std::uint8_t> buffer = base_;
  // The product is taken in 64 bits so that large frame numbers do not overflow. Frame 34 gives 99
  // and the bar covers columns 99, 100, 0 and 1; frame 35 gives 102 % 101 = 1.
  const int barLeft = static_cast<int>((kBarStep * static_cast<unsigned long long>(number - 1)) %
                                       static_cast<unsigned>(kWidth));
  for (int dx = 0; dx < kBarWidth; ++dx)
    for (int y = 0; y < kHeight; ++y)
      PutDisplayValue(buffer, depth_, (barLeft + dx) % kWidth, y, ink_);

  // The box comes after the bar, so the bar never hides the number.
  for (int y = 0; y < kBoxHeight; ++y)
    for (int x = 0; x < kBoxWidth; ++x) PutDisplayValue(buffer, depth_, x, y, paper_);
  unsigned rest = number % 1000000;
  // Digits are taken from the right, which leaves leading zeros in place. The last one starts at 1
  // + 5 * 4 = 21 and ends at 23, leaving column 24 as the border.
  for (int digit = kDigits - 1; digit >= 0; --digit, rest /= 10) {
    const int left = 1 + digit * (kDigitWidth + 1);
    for (int row = 0; row < kDigitHeight; ++row)
      for (int column = 0; column < kDigitWidth; ++column)
        if (kFont[rest % 10][row] & (4 >> column))
          PutDisplayValue(buffer, depth_, left + column, 1 + row, ink_);
  }
  return buffer;
}

}  // namespace phone
