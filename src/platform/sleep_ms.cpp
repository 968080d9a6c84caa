// SleepMs on a system with threads: the calling thread sleeps (ticks.h).
#include <chrono>
#include <thread>

#include "platform/ticks.h"

namespace platform {

void SleepMs(std::uint32_t ms) {
  // sleep_for resumes after a signal with the remaining time, so the pause is never cut short.
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform
