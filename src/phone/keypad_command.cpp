/*
 * Parses the quoted keys and up to two optional numbers of a key command into a KeyBatch. A single
 * wrong part rejects the whole command, so no partly filled batch gets out.
 */
#include "phone/keypad_command.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace phone {
namespace {

constexpr std::string_view kKeyTable = "0123456789*#%@<>^[]ABCDEFLMPQRSTUVWXY";

std::optional<std::vector<PhoneKey>> ParseKeys(std::string_view keys) {
  std::vector<PhoneKey> presses;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The cast keeps toupper() defined for bytes above 127.
    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(keys[i])));
    if (key == ':') {
      if (++i >= keys.size()) return std::nullopt;
      presses.push_back({0, false});
    } else if (key == ';') {
      const std::size_t end = keys.find(';', i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      // Typed text is copied from `keys`, not from the upper-cased `key`, so its case survives.
      for (std::size_t t = i + 1; t < end; ++t) presses.push_back({keys[t], true});
      // The loop's own ++i then steps past the closing semicolon.
      i = end;
    } else if (kKeyTable.find(key) != std::string_view::npos) {
      presses.push_back({key, false});
    } else {
      return std::nullopt;
    }
  }
  return presses;
}

bool ParseTenths(std::string_view text, int* tenths) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *tenths);
  // The end check rejects trailing characters such as "5x"; from_chars() itself fails on empty
  // text but accepts a minus sign, hence the lower bound.
  return ec == std::errc() && end == text.data() + text.size() && *tenths >= 0 && *tenths <= 255;
}

}  // namespace

std::optional<KeyBatch> ParseKeyCommand(const std::string& arguments) {
  if (arguments.size() < 2 || arguments[0] != '"') return std::nullopt;
  const std::size_t close = arguments.find('"', 1);
  if (close == std::string::npos) return std::nullopt;
  KeyBatch batch;
  const auto presses = ParseKeys(std::string_view(arguments).substr(1, close - 1));
  if (!presses) return std::nullopt;
  batch.presses = *presses;

  std::string_view rest = std::string_view(arguments).substr(close + 1);
  int* const numbers[] = {&batch.holdTenths, &batch.pauseTenths};
  // `rest` keeps its leading comma between rounds: ",5,10" gives hold 5 and leaves ",10", which
  // gives pause 10. A third number stays in `rest` and fails the check after the loop.
  for (int* number : numbers) {
    if (rest.empty()) break;
    if (rest[0] != ',') return std::nullopt;
    rest.remove_prefix(1);
    const std::size_t comma = rest.find(',');
    if (!ParseTenths(rest.substr(0, comma), number)) return std::nullopt;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma);
  }
  if (!rest.empty()) return std::nullopt;
  return batch;
}

}  // namespace phone
