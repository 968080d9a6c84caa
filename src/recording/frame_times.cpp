/*
 * Measures each time from the first one and remembers the last step as the fallback length of the
 * final frame.
 */
#include "recording/frame_times.h"

#include <algorithm>

#include "recording/recording_sink.h"

std::int64_t FrameTimes::Next(std::int64_t timeMs) {
  if (!first_) {
    first_ = timeMs;
    return 0;
  }
  // Times 1000, 1000 and 1040 give 0, 1 and 40.
  const std::int64_t relative = std::max(timeMs - *first_, last_ + 1);
  lastStep_ = relative - last_;
  last_ = relative;
  return relative;
}

std::optional<std::int64_t> FrameTimes::End(std::int64_t endMs) const {
  if (!first_) return std::nullopt;
  const std::int64_t relative = endMs - *first_;
  if (relative > last_) return relative;
  return last_ + (lastStep_ > 0 ? lastStep_ : RecordingSink::kLoneFrameMs);
}
