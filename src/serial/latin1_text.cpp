/*
 * Widens each Latin-1 byte to UTF-8 in one pass that has no failure case.
 */
#include "serial/latin1_text.h"

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  for (const char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8.push_back(c);
    } else {  // U+0080 to U+00FF take two bytes: 110000xx 10xxxxxx
      // 0xFC, for example, becomes 0xC3 0xBC.
      utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return utf8;
}
