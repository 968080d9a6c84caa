#include "platform/ticks.h"

#include <chrono>
#include <thread>

namespace platform {

std::uint32_t TickCount() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
  // Truncation to 32 bits is the point: callers compare differences modulo 2^32.
  return static_cast<std::uint32_t>(ms);
}

void SleepMs(std::uint32_t ms) {
  // sleep_for resumes after a signal with the remaining time, so the pause is never cut short.
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform
