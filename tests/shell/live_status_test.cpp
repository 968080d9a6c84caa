// The live view's status line: frames, the rate of the last few frames, the last frame's state.

#include "shell/live_status.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

TEST(LiveStatus, SaysFramesRateAndTheLastFrame) {
  const LiveStatus::Clock::time_point start{};
  LiveStatus status;
  EXPECT_EQ(status.Text(), "live: 0 frames");

  status.AddFrame(start, true);
  EXPECT_EQ(status.Text(), "live: 1 frame, 0.0 fps, last whole");

  // Ten frames 500 ms apart, then the line speeds up: the rate follows the last ten periods
  // only, so after ten fast frames it is theirs.
  for (int n = 1; n <= 10; ++n) status.AddFrame(start + milliseconds(500 * n), true);
  EXPECT_DOUBLE_EQ(status.FramesPerSecond(), 2.0);
  const auto slowEnd = start + milliseconds(5000);
  for (int n = 1; n <= 10; ++n) status.AddFrame(slowEnd + milliseconds(125 * n), n != 10);
  EXPECT_DOUBLE_EQ(status.FramesPerSecond(), 8.0);

  status.SetRecordedFrames(9);
  EXPECT_EQ(status.Text(), "live: 21 frames (1 incomplete), 8.0 fps, last incomplete, recorded: 9");
}

}  // namespace
