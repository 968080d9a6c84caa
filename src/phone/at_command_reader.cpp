/*
 * Separates command lines from noise, one byte at a time. Feed moves from idle to a seen "A" to a
 * command, and bytes that turn out not to belong to a command go to noise_ in the order they came,
 * until TakeNoise collects them.
 */
#include "phone/at_command_reader.h"

#include <utility>

namespace phone {
namespace {

bool IsA(std::uint8_t b) { return b == 'A' || b == 'a'; }
bool IsT(std::uint8_t b) { return b == 'T' || b == 't'; }
constexpr std::uint8_t kCr = 13;

}  // namespace

std::optional<std::string> AtCommandReader::Feed(std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  switch (state_) {
    case State::kIdle:
      if (IsA(byte)) {
        line_.assign(1, c);
        state_ = State::kGotA;
      } else {
        noise_ += c;
      }
      return std::nullopt;
    case State::kGotA:
      if (IsT(byte)) {
        line_ += c;
        state_ = State::kInCommand;
      } else if (IsA(byte)) {
        // In "AAT" the first A is noise, but the second may still begin a command, so the state
        // stays.
        noise_ += line_;
        line_.assign(1, c);
      } else {
        noise_ += line_;
        noise_ += c;
        line_.clear();
        state_ = State::kIdle;
      }
      return std::nullopt;
    case State::kInCommand:
      if (byte == kCr) {
        state_ = State::kIdle;
        return std::exchange(line_, {});
      }
      line_ += c;
      // A line of exactly kMaxLine bytes still passes. After one more byte the whole line becomes
      // noise, and the rest is scanned from idle again.
      if (line_.size() > kMaxLine) Reset();
      return std::nullopt;
  }
  return std::nullopt;
}

std::string AtCommandReader::TakeNoise() { return std::exchange(noise_, {}); }

void AtCommandReader::Reset() {
  noise_ += line_;
  line_.clear();
  state_ = State::kIdle;
}

}  // namespace phone
