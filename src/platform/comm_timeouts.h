#pragma once
// The read and write time-outs of a serial device, with the meaning of the Win32 COMMTIMEOUTS
// record (all values in milliseconds), and the deadline arithmetic that applies them. Pure:
// the caller supplies every time point, so the rules can be checked without a device.
//
// A read of `requested` bytes ends, with the bytes received so far, at the first of:
//   - all requested bytes have arrived;
//   - the total time-out: ReadTotalTimeoutMultiplier x requested + ReadTotalTimeoutConstant ms
//     after the read began (both zero: no total limit);
//   - the interval time-out: more than ReadIntervalTimeout ms after the last received byte
//     (zero: no interval limit); it only runs once a byte has arrived.
// Two combinations with MAXDWORD mean something else:
//   - interval MAXDWORD, both totals zero: return at once with what is already buffered;
//   - interval MAXDWORD, multiplier MAXDWORD, 0 < constant < MAXDWORD: return at once when
//     bytes are buffered, else as soon as one arrives, else after the constant.
// Any other use of MAXDWORD is an ordinary (very long) number of milliseconds.
// A write of `count` bytes is bounded by WriteTotalTimeoutMultiplier x count +
// WriteTotalTimeoutConstant ms (both zero: no limit). Products are computed without overflow.

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform {

inline constexpr std::uint32_t kMaxDword = 0xFFFFFFFFu;

struct CommTimeouts {
  std::uint32_t ReadIntervalTimeout = 0;
  std::uint32_t ReadTotalTimeoutMultiplier = 0;
  std::uint32_t ReadTotalTimeoutConstant = 0;
  std::uint32_t WriteTotalTimeoutMultiplier = 0;
  std::uint32_t WriteTotalTimeoutConstant = 0;
  friend bool operator==(const CommTimeouts&, const CommTimeouts&) = default;
};

// The time left for one read, recomputed as bytes arrive.
class ReadTimer {
 public:
  using Clock = std::chrono::steady_clock;

  ReadTimer(const CommTimeouts& timeouts, std::uint32_t requested, Clock::time_point start);

  // Records that the read now holds `received` bytes in total, the last of them at `at`.
  void BytesArrived(std::uint32_t received, Clock::time_point at);

  // How much longer the read may wait at `now`: zero when it must end now, nullopt when it
  // may wait without limit. Rounded up to whole milliseconds, so waiting the returned time
  // never ends a read early.
  std::optional<std::chrono::milliseconds> Remaining(Clock::time_point now) const;

  bool Finished(Clock::time_point now) const {
    const auto left = Remaining(now);
    return left.has_value() && left->count() == 0;
  }

 private:
  enum class Mode { kImmediate, kFirstByte, kLimits };

  Mode mode_ = Mode::kLimits;
  std::uint32_t requested_ = 0;
  std::uint32_t received_ = 0;
  Clock::time_point start_;
  Clock::time_point lastByte_;
  std::optional<std::uint64_t> totalMs_;     // total limit, from start_
  std::optional<std::uint32_t> intervalMs_;  // interval limit, from lastByte_
};

// The limit of a write of `count` bytes in milliseconds; nullopt when unbounded.
std::optional<std::uint64_t> WriteTimeLimitMs(const CommTimeouts& timeouts, std::uint32_t count);

}  // namespace platform
