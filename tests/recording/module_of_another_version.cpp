// A video module as an older or newer build of the program would install it: its entry has
// another version, and nothing of it may be used.

#include "recording/video_module.h"

extern "C" __attribute__((visibility("default"))) const VideoModuleEntry*
tarnvik_video_module_entry() {
  static constexpr VideoModuleEntry kEntry{"0.9.0.0", nullptr, nullptr};
  return &kEntry;
}
