#pragma once
// What a program and the video module (tarnvik-video.so, recording/video/) agree on. The H.264
// video sink needs FFmpeg's libraries, which with everything they pull in cost a program more
// to start than a capture costs; so the sink lives in a module of its own that a program loads
// only when it records a video (video_module_loader.h).
//
// The module exports one C function, kVideoModuleEntryName, which returns its entry: the
// version it was built as and the functions that make its sinks. The sinks are C++ objects
// handed across as RecordingSink, so a module is only taken from the very same version: the
// loader refuses one of another.

#include "recording/recording_sink.h"

enum class VideoContainer { kMp4, kMatroska };

struct VideoModuleEntry {
  const char* version;  // TARNVIK_VERSION of the module's build
  // A new sink for the file `path` in `container` (rules in recording/video/video_sink.h);
  // the caller owns it. Null only when memory ran out.
  RecordingSink* (*openFile)(const char* path, VideoContainer container, int scale);
  // A new sink writing Matroska to the open descriptor `fd`, which stays the caller's; `name`
  // names it in messages ("standard output"). Null only when memory ran out.
  RecordingSink* (*openMatroskaStream)(int fd, const char* name, int scale);
};

// The module's exported function, of the type VideoModuleEntryFunction.
inline constexpr char kVideoModuleEntryName[] = "tarnvik_video_module_entry";
extern "C" {
using VideoModuleEntryFunction = const VideoModuleEntry*();
}
