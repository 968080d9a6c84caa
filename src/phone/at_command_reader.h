#pragma once
// Cuts command lines out of what the host sends in AT mode, as a modem's command parser does:
// a command begins with "AT" (either letter in either case) and ends with a carriage return.
// Every byte before the "AT" is noise and is handed out separately, never as part of a line.
// A line longer than kMaxLine is dropped as noise.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace phone {

class AtCommandReader {
 public:
  static constexpr std::size_t kMaxLine = 256;

  // Takes one byte; returns the command (from "AT" up to, not including, the carriage
  // return) when this byte ended one.
  std::optional<std::string> Feed(std::uint8_t byte);
  // Noise seen since the last call.
  std::string TakeNoise();
  // Forgets a command in progress (it becomes noise), as on leaving AT mode.
  void Reset();

 private:
  enum class State { kIdle, kGotA, kInCommand };
  State state_ = State::kIdle;
  std::string line_;
  std::string noise_;
};

}  // namespace phone
