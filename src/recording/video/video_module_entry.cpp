// The video module's one exported function (video_module.h, which names it): its version and
// the makers of its sinks. Nothing may leave the module as an exception: a maker says "no sink"
// instead.

#include <new>

#include "recording/video/video_sink.h"
#include "recording/video_module.h"

namespace {

RecordingSink* OpenFile(const char* path, VideoContainer container, int scale) {
  QuietVideoLibraryNotes();
  try {
    return new VideoSink(path, container, scale);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

RecordingSink* OpenMatroskaStream(int fd, const char* name, int scale) {
  QuietVideoLibraryNotes();
  try {
    return VideoSink::MatroskaStream(fd, name, scale).release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

constexpr VideoModuleEntry kEntry{TARNVIK_VERSION, OpenFile, OpenMatroskaStream};

}  // namespace

extern "C" __attribute__((visibility("default"))) const VideoModuleEntry*
tarnvik_video_module_entry() {
  return &kEntry;
}
