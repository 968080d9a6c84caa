#include "phone/display_colours.h"

#include <array>

namespace phone {
namespace {

constexpr std::array<std::uint8_t, 8> kTintedRed = {81, 102, 125, 146, 169, 190, 213, 235};
constexpr std::array<std::uint8_t, 8> kTintedGreen = {25, 52, 82, 111, 142, 172, 204, 235};
constexpr std::array<std::uint8_t, 4> kTintedBlue = {95, 115, 154, 208};
constexpr std::array<std::uint8_t, 8> kClearLevel = {0, 36, 72, 109, 145, 182, 218, 255};
constexpr Rgb kPureGreen{0, 255, 0};

}  // namespace

Rgb ShownColour256(std::uint8_t value, bool clearDisplay) {
  if (value == 0xC0) return kPureGreen;
  const int red = value >> 5;
  const int green = (value >> 2) & 7;
  if (clearDisplay) return {kClearLevel[red], kClearLevel[green], kClearLevel[value & 7]};
  return {kTintedRed[red], kTintedGreen[green], kTintedBlue[value & 3]};
}

Rgb ShownColour4096(std::uint16_t word) {
  const std::uint32_t v = word >= 0xF000 ? word - 0xF000u : word;
  // Counts of 256 and of 16 taken away while more than that remains: one less than the digit
  // when the digits below it are all zero.
  const std::uint32_t red = v == 0 ? 0 : (v - 1) / 256;
  const std::uint32_t rest = v - 256 * red;
  const std::uint32_t green = rest == 0 ? 0 : (rest - 1) / 16;
  const std::uint32_t blue = v % 16;
  // Summed as one packed value, so that a red part above 255 carries into green.
  const std::uint32_t packed = 17 * red + 256 * (17 * green) + 65536 * (17 * blue);
  const std::uint32_t r = packed & 0xFF;
  const std::uint32_t g = (packed >> 8) & 0xFF;
  const std::uint32_t b = (packed >> 16) & 0xFF;
  if (g == 255 && b == 0) {
    if (r == 0) return {0, 0, 0};
    if (r == 17) return {17, 17, 17};
    if (r == 255) return {255, 255, 255};
    return {static_cast<std::uint8_t>(r + 17 > 255 ? 255 : r + 17), 0, 0};
  }
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

Rgb ShownColourMono(bool set) { return set ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; }

}  // namespace phone
