// The deadline arithmetic of read and write time-outs, with made-up time points.

#include "platform/comm_timeouts.h"

#include <gtest/gtest.h>

#include <optional>

#include "serial/tcomm_port.h"

namespace {

using platform::CommTimeouts;
using platform::kMaxDword;
using platform::ReadTimer;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// The tests pass every time in as this point plus an offset and never read the real clock, so
// results do not depend on how fast the machine runs.
const ReadTimer::Clock::time_point kStart = ReadTimer::Clock::time_point{} + std::chrono::hours(1);

// One question put to a fresh timer: given these time-outs and this request, how long may the read
// still wait at `now`?
struct ReadCase {
  const char* what;
  // Row order is read interval, read multiplier, read constant, write multiplier, write constant;
  // the read rows leave the last two at zero.
  CommTimeouts timeouts;
  std::uint32_t requested;
  // Reported to the timer as a single arrival at `lastByteAt`; when it is zero nothing is reported
  // and `lastByteAt` has no effect.
  std::uint32_t received;                   // bytes held at the time of the question
  microseconds lastByteAt;                  // when the last of them arrived (after the start)
  microseconds now;                         // when the question is asked (after the start)
  // Zero means the read is over, which is the opposite of nullopt.
  std::optional<std::int64_t> remainingMs;  // nullopt: may wait without limit
};

// Where two limits run, the nearer one counts: with interval 20 and constant 100, a last byte at
// 90 and the question at 95, the interval leaves 15 ms and the total 5, so 5 is expected.
// Fractions round up: 100 - 40.5 = 59.5 gives 60. In the row with MAXDWORD twice and a zero
// constant, the total is 2 x MAXDWORD, but the interval from the byte that has just arrived leaves
// MAXDWORD.
const ReadCase kReadCases[] = {
    {"all zero waits for the count without limit",
     {0, 0, 0, 0, 0},
     10,
     0,
     {},
     milliseconds{5000},
     std::nullopt},
    {"all zero keeps waiting after some bytes",
     {0, 0, 0, 0, 0},
     10,
     3,
     milliseconds{5},
     milliseconds{9000},
     std::nullopt},
    {"start-up set: 1 ms total at the start", kStartupTimeouts, 1024, 0, {}, {}, 1},
    {"start-up set: over after 1 ms", kStartupTimeouts, 1024, 0, {}, milliseconds{1}, 0},
    {"start-up set: the total beats the interval", kStartupTimeouts, 1024, 3, {}, {}, 1},
    {"exchange set: 100 ms at the start", kExchangeTimeouts, 1024, 0, {}, {}, 100},
    {"exchange set: what is left of 100 ms", kExchangeTimeouts, 1024, 0, {}, milliseconds{40}, 60},
    {"exchange set: rounds up, never ends early",
     kExchangeTimeouts,
     1024,
     0,
     {},
     microseconds{40500},
     60},
    {"exchange set: bytes do not shorten the wait", kExchangeTimeouts, 1024, 5, milliseconds{50},
     milliseconds{60}, 40},
    {"exchange set: over at 100 ms", kExchangeTimeouts, 1024, 0, {}, milliseconds{100}, 0},
    {"exchange set: over long after", kExchangeTimeouts, 1024, 0, {}, milliseconds{7000}, 0},
    {"count complete ends at once", kExchangeTimeouts, 5, 5, {}, {}, 0},
    {"nothing requested ends at once", {0, 0, 0, 0, 0}, 0, 0, {}, {}, 0},
    {"total = multiplier x count + constant", {0, 10, 50, 0, 0}, 4, 0, {}, {}, 90},
    {"interval does not run before the first byte",
     {20, 0, 0, 0, 0},
     10,
     0,
     {},
     milliseconds{10000},
     std::nullopt},
    {"interval runs from the last byte",
     {20, 0, 0, 0, 0},
     10,
     1,
     milliseconds{100},
     milliseconds{110},
     10},
    {"interval over", {20, 0, 0, 0, 0}, 10, 1, milliseconds{100}, milliseconds{120}, 0},
    {"the nearer of total and interval",
     {.ReadIntervalTimeout = 20, .ReadTotalTimeoutConstant = 100},
     10,
     1,
     milliseconds{90},
     milliseconds{95},
     5},
    {"MAXDWORD, 0, 0 returns at once", {kMaxDword, 0, 0, 0, 0}, 10, 0, {}, {}, 0},
    {"MAXDWORD, MAXDWORD, c waits c for a first byte",
     {kMaxDword, kMaxDword, 50, 0, 0},
     10,
     0,
     {},
     {},
     50},
    {"MAXDWORD, MAXDWORD, c ends with the first byte",
     {kMaxDword, kMaxDword, 50, 0, 0},
     10,
     1,
     milliseconds{10},
     milliseconds{10},
     0},
    {"MAXDWORD, MAXDWORD, c ends after c",
     {kMaxDword, kMaxDword, 50, 0, 0},
     10,
     0,
     {},
     milliseconds{50},
     0},
    {"MAXDWORD interval with an ordinary total",
     {kMaxDword, 0, 100, 0, 0},
     10,
     2,
     milliseconds{10},
     milliseconds{30},
     70},
    {"MAXDWORD, MAXDWORD, 0 is no special case",
     {kMaxDword, kMaxDword, 0, 0, 0},
     2,
     1,
     milliseconds{10},
     milliseconds{10},
     std::int64_t{kMaxDword}},
    {"MAXDWORD, MAXDWORD, MAXDWORD is no special case",
     {kMaxDword, kMaxDword, kMaxDword, 0, 0},
     1,
     0,
     {},
     {},
     2 * std::int64_t{kMaxDword}},
};

TEST(ReadTimer, RemainingTimeFollowsTheTimeOutRules) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    ReadTimer timer(c.timeouts, c.requested, kStart);
    // An arrival starts the interval running, so a row without bytes must not report one.
    if (c.received > 0) timer.BytesArrived(c.received, kStart + c.lastByteAt);
    const auto left = timer.Remaining(kStart + c.now);
    // A mismatch ends the whole test here, because the lines below read both optionals and an
    // empty one must not be dereferenced.
    ASSERT_EQ(left.has_value(), c.remainingMs.has_value());
    if (left) {
      EXPECT_EQ(left->count(), *c.remainingMs);
      // The two answers must agree: finished exactly when no time is left, so a wait rounded up to
      // 1 ms is not yet finished.
      EXPECT_EQ(timer.Finished(kStart + c.now), *c.remainingMs == 0);
    }
  }
}

TEST(ReadTimer, LargestTotalNeitherWrapsNorOverflows) {
  // MAXDWORD x MAXDWORD + MAXDWORD ms: a wrapped product would give a short or zero wait.
  ReadTimer timer({0, kMaxDword, kMaxDword, 0, 0}, kMaxDword, kStart);
  // A year is about 3.2 x 10^10 ms, far below the 2^40 ms (about 35 years) that must still remain.
  // Only a lower bound is checked, since the full total is too large for a signed 64-bit count.
  const auto left = timer.Remaining(kStart + std::chrono::hours(24 * 365));
  ASSERT_TRUE(left.has_value());
  EXPECT_GT(left->count(), std::int64_t{1} << 40);
}

TEST(WriteTimeLimit, MultiplierTimesCountPlusConstantOrNoLimit) {
  // With both write values zero the answer is no limit, not a limit of 0 ms.
  EXPECT_EQ(platform::WriteTimeLimitMs({0, 0, 0, 0, 0}, 100), std::nullopt);
  // 10 x 3 + 5 = 35.
  EXPECT_EQ(platform::WriteTimeLimitMs({0, 0, 0, 10, 5}, 3), 35u);
  EXPECT_EQ(platform::WriteTimeLimitMs({0, 0, 0, 0, 7}, 1000), 7u);
  // Read values never bound a write.
  EXPECT_EQ(platform::WriteTimeLimitMs(kStartupTimeouts, 10), std::nullopt);
  // The largest result, 2^64 - 2^32, just fits an unsigned 64-bit value. The cast widens the first
  // factor so that the expected product is not cut to 32 bits.
  EXPECT_EQ(platform::WriteTimeLimitMs({0, 0, 0, kMaxDword, kMaxDword}, kMaxDword),
            std::uint64_t{kMaxDword} * kMaxDword + kMaxDword);
}

}  // namespace
