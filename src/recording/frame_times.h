#pragma once
// FrameTimes: the time rules of RecordingSink in one place. It turns the times handed to a
// sink into times from the first frame (which is at 0) that always increase, and gives the
// end of the last frame.

#include <cstdint>
#include <optional>

class FrameTimes {
 public:
  // The time of the next frame, relative to the first frame's, at least 1 ms after the last.
  std::int64_t Next(std::int64_t timeMs);
  // When the last frame ends, relative to the first frame's time; nullopt before any frame.
  std::optional<std::int64_t> End(std::int64_t endMs) const;

 private:
  std::optional<std::int64_t> first_;
  std::int64_t last_ = 0;      // relative
  std::int64_t lastStep_ = 0;  // between the last two frames; 0 with one frame
};
