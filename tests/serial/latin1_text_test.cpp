// Phone texts in Latin-1 become the same characters in UTF-8.

#include "serial/latin1_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bytes below 0x80 stay single; the others become two bytes, so 0xFC gives C3 BC. The text with a
// zero byte needs its length given, or it would end there.
TEST(Latin1Text, EachByteBecomesItsCharacterInUtf8) {
  const struct {
    std::string latin1;
    std::string utf8;
  } cases[] = {
      {"", ""},
      {"S55 v21", "S55 v21"},
      {"M\xFCnchen", "M\xC3\xBCnchen"},
      {"21\xB0", "21\xC2\xB0"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\x7F\x80\xBF\xC0\xFF", "\x7F\xC2\x80\xC2\xBF\xC3\x80\xC3\xBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Latin1ToUtf8(c.latin1), c.utf8) << c.latin1;
}

}  // namespace
