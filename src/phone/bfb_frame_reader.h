#pragma once
// Cuts BFB frames out of what the host sends in BFB mode. A frame is type, length, check byte
// (type XOR length), then `length` payload bytes. What cannot begin a frame (an unknown type,
// a wrong check byte, a length of 0 or above kMaxPayload) is skipped one byte at a time, so the
// reader finds the next frame after garbage. A frame of type 06 (an AT command carried in a
// frame) whose payload ends in CR also takes a LF that follows at once: the leave frame says
// 10 payload bytes and sends 11. A partial frame waits for the rest; when it gets no new byte
// for the idle time given to DropStale, its length lied: its first byte is dropped and the
// rest is searched again, so a real frame caught inside it is still found.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace phone {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

class BfbFrameReader {
 public:
  static constexpr std::size_t kMaxPayload = 64;

  void Append(const std::uint8_t* data, std::size_t count, Clock::time_point now);
  // The next whole frame, if one is there; bytes skipped on the way are added to `junk`.
  std::optional<Bytes> Next(Bytes* junk);
  // When a partial frame is waiting: the moment it counts as stale.
  std::optional<Clock::time_point> StaleAt(Clock::duration idle) const;
  // When a partial frame has waited `idle` without a new byte: drops and returns its first
  // byte. Call Next() and DropStale() in turn until both give nothing.
  std::optional<std::uint8_t> DropStale(Clock::time_point now, Clock::duration idle);
  // Hands out everything not yet taken and forgets it (for a switch back to AT mode).
  Bytes TakeRest();

 private:
  Bytes buffer_;
  Clock::time_point lastByte_{};
};

}  // namespace phone
