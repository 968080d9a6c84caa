/*
 * Converts through digit pairs, high half first.
 */
#include "hex_text.h"

namespace testing_support {

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // Unsigned, as a negative char would index before the digits.
  for (const unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

std::string FromHex(const std::string& hex) {
  std::string bytes;
  // "02F" gives just the byte 02.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

}  // namespace testing_support
