/*
 * Waits by polling the tick counter, so a slow event handler can stretch a wait beyond the time
 * asked for.
 */
#include "bfb/pause.h"

#include "front_end/event_pump.h"
#include "platform/ticks.h"

void PauseSince(EventPump& pump, std::uint32_t startTick, std::uint32_t ms) {
  // The unsigned difference survives a wrap: from 0xFFFFFFF0 to 0x10 it is 0x20, or 32 ms.
  while (platform::TickCount() - startTick < ms) {
    pump.ProcessMessages();
    platform::SleepMs(1);
  }
}

void Pause(EventPump& pump, std::uint32_t ms) { PauseSince(pump, platform::TickCount(), ms); }

bool PauseUnlessCancelled(EventPump& pump, std::uint32_t ms) {
  const std::uint32_t start = platform::TickCount();
  while (platform::TickCount() - start < ms) {
    if (pump.CancelRequested()) return false;
    pump.ProcessMessages();
    platform::SleepMs(1);
  }
  return true;
}
