#include "bfb/pause.h"

#include "front_end/capture_view.h"
#include "platform/ticks.h"

void PauseSince(CaptureView& view, std::uint32_t startTick, std::uint32_t ms) {
  while (platform::TickCount() - startTick < ms) {
    view.ProcessMessages();
    platform::SleepMs(1);
  }
}

void Pause(CaptureView& view, std::uint32_t ms) { PauseSince(view, platform::TickCount(), ms); }

bool PauseUnlessCancelled(CaptureView& view, std::uint32_t ms) {
  const std::uint32_t start = platform::TickCount();
  while (platform::TickCount() - start < ms) {
    if (view.CancelRequested()) return false;
    view.ProcessMessages();
    platform::SleepMs(1);
  }
  return true;
}
