/*
 * Works out how long a serial read may still wait and how long a write may take. The read timer
 * sorts its time-out record into one of three modes once, on construction. After that the caller
 * reports the running byte count with its arrival time and asks for the time left as often as it
 * likes. Asking changes nothing, so the answer depends only on the last report and the time passed
 * in.
 */
#include "platform/comm_timeouts.h"

#include <algorithm>

namespace platform {
namespace {

using Micros = std::chrono::microseconds;

// (2^32 - 1)^2 + (2^32 - 1) < 2^64: the Win32 total never overflows 64 bits.
std::optional<std::uint64_t> TotalMs(std::uint32_t multiplier, std::uint32_t constant,
                                     std::uint32_t count) {
  // No limit differs from a limit of zero: multiplier 10, constant 0 and count 0 give 0 ms, which
  // has already run out.
  if (multiplier == 0 && constant == 0) return std::nullopt;
  return std::uint64_t{multiplier} * count + constant;
}

// Microseconds from `from` to `from + limitMs`, saturated far beyond any real run time.
std::uint64_t LimitMicros(std::uint64_t limitMs) {
  constexpr std::uint64_t kMostMs = std::uint64_t{1} << 50;  // some 35000 years
  // Capped before the multiplication, since a total near 2^64 would wrap to a short limit.
  return std::min(limitMs, kMostMs) * 1000;
}

std::uint64_t ElapsedMicros(ReadTimer::Clock::time_point from, ReadTimer::Clock::time_point to) {
  // A negative difference would turn into a huge unsigned number and expire the read.
  if (to <= from) return 0;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<Micros>(to - from).count());
}

}  // namespace

ReadTimer::ReadTimer(const CommTimeouts& t, std::uint32_t requested, Clock::time_point start)
    : requested_(requested), start_(start), lastByte_(start) {
  const bool intervalMax = t.ReadIntervalTimeout == kMaxDword;
  if (intervalMax && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0) {
    mode_ = Mode::kImmediate;
  } else if (intervalMax && t.ReadTotalTimeoutMultiplier == kMaxDword &&
             t.ReadTotalTimeoutConstant > 0 && t.ReadTotalTimeoutConstant < kMaxDword) {
    mode_ = Mode::kFirstByte;
    totalMs_ = t.ReadTotalTimeoutConstant;
  } else {
    totalMs_ = TotalMs(t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant, requested);
    if (t.ReadIntervalTimeout != 0) intervalMs_ = t.ReadIntervalTimeout;
  }
}

void ReadTimer::BytesArrived(std::uint32_t received, Clock::time_point at) {
  // A running total replaces the old one; it is not added to it.
  received_ = received;
  lastByte_ = at;
}

std::optional<std::chrono::milliseconds> ReadTimer::Remaining(Clock::time_point now) const {
  using std::chrono::milliseconds;
  // A request for 0 bytes also ends here, whatever the limits.
  if (received_ >= requested_ || mode_ == Mode::kImmediate) return milliseconds{0};
  if (mode_ == Mode::kFirstByte && received_ > 0) return milliseconds{0};

  std::optional<std::uint64_t> leftMicros;
  // Keeps the tighter limit: 20 ms left of the total and 40 ms of the interval give 20 ms.
  const auto narrow = [&leftMicros](std::uint64_t limit, std::uint64_t elapsed) {
    const std::uint64_t left = limit > elapsed ? limit - elapsed : 0;
    leftMicros = leftMicros ? std::min(*leftMicros, left) : left;
  };
  if (totalMs_) narrow(LimitMicros(*totalMs_), ElapsedMicros(start_, now));
  if (intervalMs_ && received_ > 0)
    narrow(LimitMicros(*intervalMs_), ElapsedMicros(lastByte_, now));
  if (!leftMicros) return std::nullopt;
  // 1 microsecond left becomes 1 ms; plain division would give 0, which means finished.
  return milliseconds{static_cast<std::int64_t>((*leftMicros + 999) / 1000)};
}

std::optional<std::uint64_t> WriteTimeLimitMs(const CommTimeouts& t, std::uint32_t count) {
  return TotalMs(t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant, count);
}

}  // namespace platform
