#pragma once
// WebpSink: a lossless animated WebP (libwebp's animation encoder), looping forever. Every
// frame keeps its pixels exactly; its duration is the time to the next frame (rules in
// recording_sink.h). The encoder keeps the encoded frames in memory and the file is written
// at Finish(). The encoder merges a frame that equals the one before into it (one frame,
// shown for both durations), as a WebP decoder would show them anyway; a recording of one
// frame it stores as a still picture, without a duration.

#include <memory>
#include <string>

#include "recording/frame_times.h"
#include "recording/recording_sink.h"

class WebpSink : public RecordingSink {
 public:
  WebpSink(std::string path, int scale);
  ~WebpSink() override;

  SinkResult AddFrame(const Picture& picture, std::int64_t timeMs) override;
  SinkResult Finish(std::int64_t endMs) override;
  std::size_t Frames() const override { return frames_; }

 private:
  struct Encoder;
  SinkResult Fail(const std::string& reason);

  std::string path_;
  int scale_;
  std::unique_ptr<Encoder> encoder_;
  FrameTimes times_;
  std::size_t frames_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool closed_ = false;
};
