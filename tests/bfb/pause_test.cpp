// The pauses between BFB exchanges keep the front end alive: its events are handled on every
// turn, so a handler such as "cancel" can run inside them.

#include <gtest/gtest.h>

#include "bfb/pause.h"
#include "platform/ticks.h"
#include "recording_front_end.h"

namespace {

TEST(Pause, HandlesEventsUntilTheTimeHasPassed) {
  RecordingFrontEnd ui;
  const std::uint32_t start = platform::TickCount();
  Pause(ui, 30);
  EXPECT_GE(platform::TickCount() - start, 30u);
  // Sleeping a millisecond per turn gives many turns in 30 ms; a wait that pumped once (or
  // never) would leave the window frozen.
  EXPECT_GT(ui.processMessagesCalls, 5);
}

TEST(Pause, SinceAPastTickOnlyWaitsForTheRest) {
  RecordingFrontEnd ui;
  PauseSince(ui, platform::TickCount() - 1000, 100);
  EXPECT_EQ(ui.processMessagesCalls, 0);
}

TEST(Pause, UnlessCancelledEndsAtTheCancelRequest) {
  RecordingFrontEnd ui;
  EXPECT_TRUE(PauseUnlessCancelled(ui, 20));
  EXPECT_GT(ui.processMessagesCalls, 0);

  // The click on "cancel" arrives while events are handled; the next turn sees it.
  RecordingFrontEnd cancelling;
  cancelling.onProcessMessages = [&] {
    if (cancelling.processMessagesCalls == 3) cancelling.cancelRequested = true;
  };
  const std::uint32_t start = platform::TickCount();
  EXPECT_FALSE(PauseUnlessCancelled(cancelling, 10000));
  EXPECT_EQ(cancelling.processMessagesCalls, 3);
  EXPECT_LT(platform::TickCount() - start, 10000u);
}

}  // namespace
