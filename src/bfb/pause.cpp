#include "bfb/pause.h"

#include "core/front_end.h"
#include "platform/ticks.h"

void PauseSince(FrontEnd& ui, std::uint32_t startTick, std::uint32_t ms) {
  while (platform::TickCount() - startTick < ms) {
    ui.ProcessMessages();
    platform::SleepMs(1);
  }
}

void Pause(FrontEnd& ui, std::uint32_t ms) { PauseSince(ui, platform::TickCount(), ms); }

bool PauseUnlessCancelled(FrontEnd& ui, std::uint32_t ms) {
  const std::uint32_t start = platform::TickCount();
  while (platform::TickCount() - start < ms) {
    if (ui.CancelRequested()) return false;
    ui.ProcessMessages();
    platform::SleepMs(1);
  }
  return true;
}
