// The millisecond tick counter and sleep.

#include "platform/ticks.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(Ticks, CountMillisecondsAcrossASleep) {
  const auto clockStart = std::chrono::steady_clock::now();
  const std::uint32_t start = platform::TickCount();
  platform::SleepMs(30);
  const std::uint32_t ticks = platform::TickCount() - start;
  const auto clockMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - clockStart)
                           .count();
  EXPECT_GE(clockMs, 30) << "the sleep lasts at least what was asked";
  EXPECT_GE(ticks, 29u);  // whole ticks: the start may fall just before a tick
  EXPECT_LE(ticks, static_cast<std::uint32_t>(clockMs) + 1) << "ticks are milliseconds";
}

}  // namespace
