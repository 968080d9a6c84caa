#include "screenshot/color_maps.h"

#include <array>

namespace {

constexpr Rgb kPureGreen{0, 255, 0};
constexpr std::uint8_t kPureGreenValue = 0xC0;

constexpr std::array<std::uint8_t, 8> kTintedRed{81, 102, 125, 146, 169, 190, 213, 235};
constexpr std::array<std::uint8_t, 8> kTintedGreen{25, 52, 82, 111, 142, 172, 204, 235};
constexpr std::array<std::uint8_t, 4> kTintedBlue{95, 115, 154, 208};
// 255 * k / 7, rounded down.
constexpr std::array<std::uint8_t, 8> kClearLevel{0, 36, 72, 109, 145, 182, 218, 255};

}  // namespace

Rgb MapColor256(std::uint8_t value) {
  if (value == kPureGreenValue) return kPureGreen;
  return {kTintedRed[(value >> 5) & 7], kTintedGreen[(value >> 2) & 7], kTintedBlue[value & 3]};
}

Rgb MapColor256Clear(std::uint8_t value) {
  if (value == kPureGreenValue) return kPureGreen;
  return {kClearLevel[(value >> 5) & 7], kClearLevel[(value >> 2) & 7], kClearLevel[value & 7]};
}

Rgb MapColor4096(std::uint16_t word) {
  // Only the low twelve bits reach the panel. Masking also keeps every count below 16, so the
  // packed sum below never carries from one component into the next.
  const unsigned v = word & 0x0FFFu;
  // Counts of 256s and of 16s taken away while more than the unit remains: one less than the
  // digit when everything below it is zero (0x300 counts 2, 0x0F0 counts 14).
  const unsigned b = v == 0 ? 0 : (v - 1) / 256;
  const unsigned t = v == 0 ? 0 : v - 256 * b;  // 1..256
  const unsigned c = t == 0 ? 0 : (t - 1) / 16;
  const unsigned d = v % 16;
  const unsigned packed = 17 * b + 256 * (17 * c) + 65536 * (17 * d);
  const auto red = static_cast<std::uint8_t>(packed & 0xFF);
  const auto green = static_cast<std::uint8_t>((packed >> 8) & 0xFF);
  const auto blue = static_cast<std::uint8_t>((packed >> 16) & 0xFF);
  if (green == 255 && blue == 0) {
    if (red == 0) return {0, 0, 0};
    if (red == 17) return {17, 17, 17};
    if (red == 255) return {255, 255, 255};
    return {static_cast<std::uint8_t>(red + 17), 0, 0};
  }
  return {red, green, blue};
}
