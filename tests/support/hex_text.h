#pragma once
// Bytes as hex text and back, for tests that spell out the bytes they send and expect.

#include <string>

namespace testing_support {

// Each byte as two upper-case digits: Hex("AT\r") == "41540D".
std::string Hex(const std::string& bytes);
// Two digits (either case) per byte: FromHex("02010314") is four bytes; an odd last digit
// is ignored.
std::string FromHex(const std::string& hex);

}  // namespace testing_support
