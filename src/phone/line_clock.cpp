/*
 * Computes when bytes finish arriving or leaving; input and output each remember when their
 * direction becomes free.
 */
#include "phone/line_clock.h"

#include <algorithm>

namespace phone {

LineClock::Clock::duration LineClock::ByteTime(std::size_t bytes, unsigned baud) {
  if (baud == 0) return Clock::duration::zero();
  // Multiplied before dividing to keep precision: one byte at 9600 baud takes 1041666 ns.
  const auto ns = static_cast<long long>(bytes) * 10LL * 1000000000LL / baud;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns));
}

LineClock::Clock::time_point LineClock::Heard(std::size_t count, unsigned baud,
                                              Clock::time_point now) {
  if (!pace_) return now;
  const Clock::time_point start = std::max(now, inputFree_);
  inputFree_ = start + ByteTime(count, baud);
  return inputFree_;
}

std::vector<LineClock::Clock::time_point> LineClock::Schedule(std::size_t count, unsigned baud,
                                                              Clock::time_point notBefore) {
  const Clock::time_point start = std::max(notBefore, outputFree_);
  // With pacing off these start times are the result.
  std::vector<Clock::time_point> due(count, start);
  if (pace_)
    for (std::size_t i = 0; i < count; ++i) due[i] = start + ByteTime(i + 1, baud);
  // Also kept with pacing off, so later bytes are never due before earlier ones.
  if (count > 0) outputFree_ = due.back();
  return due;
}

}  // namespace phone
