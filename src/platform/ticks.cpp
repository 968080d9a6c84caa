#include "platform/ticks.h"

#include <chrono>

namespace platform {

std::uint32_t TickCount() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
  // Truncation to 32 bits is the point: callers compare differences modulo 2^32.
  return static_cast<std::uint32_t>(ms);
}

}  // namespace platform
