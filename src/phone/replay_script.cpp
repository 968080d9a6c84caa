#include "phone/replay_script.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace phone {
namespace {

struct TraceLine {
  double seconds = 0;
  std::string direction;
  unsigned baud = 0;
  std::string hex;
};

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

template <typename T>
bool Number(std::string_view word, T* value) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *value);
  return ec == std::errc() && end == word.data() + word.size();
}

bool HexBytes(std::string_view hex, Bytes* bytes) {
  if (hex.empty() || hex.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    std::uint8_t byte = 0;
    const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
    if (ec != std::errc() || end != hex.data() + i + 2) return false;
    bytes->push_back(byte);
  }
  return true;
}

bool SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

std::optional<ReplayScript> ParseReplayScript(std::string_view text, std::string* error) {
  ReplayScript script;
  double requestSeconds = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    const unsigned number = ++script.lineCount;
    const std::vector<std::string_view> words = Words(line);
    // A trace line is "<seconds> <TX|RX> <baud> <hex>"; a report's own lines are not.
    if (words.size() < 2 || (words[1] != "TX" && words[1] != "RX")) continue;
    double seconds = 0;
    if (!Number(words[0], &seconds)) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    unsigned baud = 0;
    Bytes bytes;
    if (words.size() != 4 || !Number(words[2], &baud) || !HexBytes(words[3], &bytes)) {
      SetError(error, where + "not a trace line (<seconds> <TX|RX> <baud> <hex>)");
      return std::nullopt;
    }
    if (words[1] == "TX") {
      script.exchanges.push_back({number, baud, std::move(bytes), {}});
      requestSeconds = seconds;
    } else if (!script.exchanges.empty()) {
      const auto after = std::chrono::microseconds(
          static_cast<long long>((std::max(seconds - requestSeconds, 0.0)) * 1e6 + 0.5));
      script.exchanges.back().reply.push_back({after, std::move(bytes)});
    }
  }
  if (script.exchanges.empty()) {
    SetError(error, "no request (TX line) in the trace");
    return std::nullopt;
  }
  return script;
}

std::optional<ReplayScript> ReadReplayScript(const std::string& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    SetError(error, "cannot read the trace " + path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  std::string why;
  std::optional<ReplayScript> script = ParseReplayScript(text.str(), &why);
  if (!script) SetError(error, path + ": " + why);
  return script;
}

}  // namespace phone
