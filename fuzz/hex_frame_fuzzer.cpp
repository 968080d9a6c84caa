// Hex frame text to bytes (what SendHexFrame writes) and bytes back to hex frame text, on any
// text and any bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bfb/hex_frame.h"
#include "fuzz_check.h"

namespace {

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The byte a pair stands for, converted by the C library as "0x" and the pair would be.
unsigned char PairValue(char high, char low) {
  if (!IsHexDigit(high) || !IsHexDigit(low)) return 0;
  const char text[] = {'0', 'x', high, low, '\0'};
  return static_cast<unsigned char>(std::strtoul(text, nullptr, 16));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // The input read as hex frame text: one byte per pair, a trailing odd character ignored.
  const std::string bytes = HexFrameBytes(input);
  FUZZ_CHECK(bytes.size() == size / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    FUZZ_CHECK(static_cast<unsigned char>(bytes[i]) == PairValue(input[2 * i], input[2 * i + 1]));
  }

  // The input read as a reply: its text has two upper-case digits a byte and converts back.
  const std::string text = BytesToHex(input);
  FUZZ_CHECK(text.size() == 2 * size);
  for (const char c : text) FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
  FUZZ_CHECK(HexFrameBytes(text) == input);

  // A reply matches its own text and nothing that differs by one byte more.
  FUZZ_CHECK(ReplyMatches(input, text));
  FUZZ_CHECK(!ReplyMatches(std::string(input) + '\0', text));
  return 0;
}
