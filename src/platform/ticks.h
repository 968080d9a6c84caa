#pragma once
// The millisecond tick counter and sleep. Ticks wrap at 2^32 like the system counter they
// stand in for; compare them as unsigned 32-bit differences: `TickCount() - start >= ms`.

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, on the monotonic clock, truncated to 32 bits.
std::uint32_t TickCount();

// Blocks the calling thread for at least `ms` milliseconds (retries interrupted sleeps). In the
// browser the caller is suspended instead and the page runs meanwhile (web/sleep_ms.cpp).
void SleepMs(std::uint32_t ms);

}  // namespace platform
