/*
 * Reads hexadecimal text as bits or as single bytes. Both readers rely on HexDigitValue's -1:
 * HexToBits skips such a character, while DumpByte gives up the whole byte.
 */
#include "screenshot/dump_text.h"

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string HexToBits(std::string_view text) {
  std::string bits;
  bits.reserve(text.size() * 4);
  for (char c : text) {
    const int value = HexDigitValue(c);
    if (value < 0) continue;
    for (int bit = 3; bit >= 0; --bit) bits.push_back(((value >> bit) & 1) != 0 ? '1' : '0');
  }
  return bits;
}

std::uint8_t DumpByte(std::string_view text, std::size_t index) {
  // Rounding up admits a last byte with one digit: with 3 characters, index 1 passes and index 2
  // returns here, before substr could throw.
  if (index >= (text.size() + 1) / 2) return 0;
  const std::string_view digits = text.substr(2 * index, 2);
  int value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return 0;
    value = value * 16 + digit;
  }
  return static_cast<std::uint8_t>(value);
}
