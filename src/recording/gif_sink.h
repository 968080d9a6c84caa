#pragma once
// GifSink: an animated GIF (giflib), looping forever. Each frame is a whole picture with its
// own colour table (gif_palette.h): exact while it holds at most 256 colours, else reduced to
// the 3-3-2 cube, which the first such frame says in one warning. Delays are in hundredths of
// a second: each frame's is the time to the next frame (rules in recording_sink.h), rounded so
// that the delays add up to the times rounded, and at least 1. A frame is written once the
// next one (or the end) gives its delay; the file is written under its part name
// (part_file.h) and takes its real name at Finish().

#include <optional>
#include <string>

#include "recording/frame_times.h"
#include "recording/gif_palette.h"
#include "recording/recording_sink.h"

struct GifFileType;

class GifSink : public RecordingSink {
 public:
  GifSink(std::string path, int scale);
  ~GifSink() override;

  SinkResult AddFrame(const Picture& picture, std::int64_t timeMs) override;
  SinkResult Finish(std::int64_t endMs) override;
  std::size_t Frames() const override { return frames_; }

 private:
  SinkResult Fail(const std::string& reason);
  // Writes the pending frame, shown until `untilMs` (relative). Empty, or why it failed.
  std::string WritePending(std::int64_t untilMs);

  std::string path_;
  int scale_;
  GifFileType* gif_ = nullptr;  // open while recording
  FrameTimes times_;
  int width_ = 0;
  int height_ = 0;
  std::optional<GifPalette> pending_;  // the last frame, until its delay is known
  std::int64_t pendingMs_ = 0;         // its time, relative
  std::int64_t writtenCs_ = 0;         // the delays written so far, added up
  std::size_t frames_ = 0;
  bool warned_ = false;
  bool closed_ = false;
};
