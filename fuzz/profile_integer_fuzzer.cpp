// ParseProfileInteger on any text, against std::from_chars on the same text taken apart by
// hand: blanks, a sign, a prefix ("0x", "x" or "$", any case, for hexadecimal), then digits
// only, within the 32-bit range. A result also reads back from its decimal form.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/profile_file.h"

namespace {

std::optional<std::int32_t> Expected(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  } else if (!text.empty() && (text.front() == 'x' || text.front() == 'X' || text.front() == '$')) {
    base = 16;
    text.remove_prefix(1);
  }
  // from_chars takes no sign of its own here, and the whole rest must be digits.
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  unsigned long long magnitude = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) return std::nullopt;
  if (error != std::errc()) return std::nullopt;
  if (magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return std::nullopt;
  const long long value =
      negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = platform::ParseProfileInteger(text);
  FUZZ_CHECK(parsed == Expected(text));
  if (parsed) FUZZ_CHECK(platform::ParseProfileInteger(std::to_string(*parsed)) == parsed);
  return 0;
}
