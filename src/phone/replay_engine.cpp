#include "phone/replay_engine.h"

#include <cstdio>

namespace phone {
namespace {

constexpr std::size_t kShownBytes = 16;

}  // namespace

std::string ShortHex(const Bytes& bytes) {
  std::string hex;
  for (std::size_t i = 0; i < bytes.size() && i < kShownBytes; ++i) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
    hex += digits;
  }
  if (bytes.size() > kShownBytes) hex += "...";
  return hex;
}

void ReplayEngine::Receive(const std::uint8_t* data, std::size_t count, unsigned hostBaud,
                           std::vector<PhoneReply>& replies) {
  for (std::size_t i = 0; i < count && failure_.empty(); ++i) {
    if (Finished()) {
      failure_ = "line " + std::to_string(script_.lineCount + 1) +
                 ": expected the end of the trace got " + ShortHex(Bytes(data + i, data + count));
      return;
    }
    const ReplayExchange& exchange = script_.exchanges[next_];
    const std::uint8_t byte = data[i];
    // The speed is read off the line when the bytes are read, which may be after the host has
    // already set the speed of its next request: that one counts too.
    const bool nextSpeed =
        next_ + 1 < script_.exchanges.size() && hostBaud == script_.exchanges[next_ + 1].baud;
    if ((hostBaud != exchange.baud && !nextSpeed) || byte != exchange.request[heard_.size()]) {
      heard_.insert(heard_.end(), data + i, data + count);
      const std::string speeds = hostBaud == exchange.baud || nextSpeed
                                     ? std::string()
                                     : " at " + std::to_string(exchange.baud) + " baud";
      Fail(ShortHex(exchange.request) + speeds, heard_,
           speeds.empty() ? std::string() : " at " + std::to_string(hostBaud) + " baud");
      return;
    }
    heard_.push_back(byte);
    if (heard_.size() < exchange.request.size()) continue;
    for (const ReplyPiece& piece : exchange.reply)
      replies.push_back({piece.bytes, hostBaud, piece.after});
    heard_.clear();
    ++next_;
  }
}

void ReplayEngine::Fail(const std::string& expected, const Bytes& got, const std::string& speeds) {
  failure_ = "line " + std::to_string(script_.exchanges[next_].line) + ": expected " + expected +
             " got " + ShortHex(got) + speeds;
}

std::string ReplayEngine::Unfinished() const {
  if (Finished() || !failure_.empty()) return {};
  const ReplayExchange& exchange = script_.exchanges[next_];
  return "line " + std::to_string(exchange.line) + ": expected " + ShortHex(exchange.request) +
         " got " + (heard_.empty() ? std::string("nothing") : ShortHex(heard_));
}

}  // namespace phone
