#pragma once
// Byte timing on the serial line, 10 bits a byte (start bit, 8 data bits, stop bit). With
// pacing on, bytes heard finish arriving one byte time after another, starting when they are
// read or when the bytes before them have finished, and bytes sent go out one byte time after
// another, starting when asked or when the bytes before them are out. Every moment is a
// deadline computed from the start of a run of bytes, so no rounding or oversleeping adds up.
// With pacing off, bytes take no time and go out in order.

#include <chrono>
#include <cstddef>
#include <vector>

namespace phone {

class LineClock {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LineClock(bool pace) : pace_(pace) {}

  // The line time of `bytes` bytes at `baud` (0: no time).
  static Clock::duration ByteTime(std::size_t bytes, unsigned baud);

  // `count` bytes at `baud` were read at `now`: when the last of them has arrived.
  Clock::time_point Heard(std::size_t count, unsigned baud, Clock::time_point now);
  // `count` bytes at `baud` to go out not before `notBefore`: when each of them is out.
  std::vector<Clock::time_point> Schedule(std::size_t count, unsigned baud,
                                          Clock::time_point notBefore);

 private:
  bool pace_;
  Clock::time_point inputFree_{};
  Clock::time_point outputFree_{};
};

}  // namespace phone
