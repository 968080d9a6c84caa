#pragma once
// Y4mSink: an uncompressed YUV4MPEG2 stream ("y4m"), the plain stream video tools read from a
// pipe (`ffmpeg -i -`), written to a stream the caller owns, such as standard output.
//
// A y4m stream has one frame rate for all its frames, kFramesPerSecond, and no time stamps:
// the phone's frames keep their real times by repetition. The stream's frame k, at k / 25 s,
// shows the latest phone frame at or before that moment; so a phone frame is written once its
// successor (or the end) is known, as often as it lasts, and one that lasts less than a
// stream frame and has no stream frame in its time is not seen. The colours are those of
// yuv_picture.h, exactly (C420jpeg, limited range); the scale is VideoScale(scale).
//
// The stream is flushed after every frame added. A write that fails ends the recording: with
// an error, or without one when the reader has closed the stream (EPIPE: SIGPIPE must be
// ignored then), as `head` or a prober reading the start do.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "recording/frame_times.h"
#include "recording/recording_sink.h"
#include "recording/yuv_picture.h"

class Y4mSink : public RecordingSink {
 public:
  static constexpr int kFramesPerSecond = 25;

  // `name` names the stream in messages ("standard output"); `out` stays the caller's.
  Y4mSink(std::string name, std::FILE* out, int scale);

  SinkResult AddFrame(const Picture& picture, std::int64_t timeMs) override;
  SinkResult Finish(std::int64_t endMs) override;
  std::size_t Frames() const override { return frames_; }

 private:
  SinkResult Fail(const std::string& reason);
  // The end after a write that failed with `error` (an errno value).
  SinkResult WriteFailed(int error);
  // Writes the pending frame for every stream frame before `untilMs`. 0, or the errno value of
  // the write that failed.
  int WritePending(std::int64_t untilMs);

  std::string name_;
  std::FILE* out_;
  int scale_;
  FrameTimes times_;
  std::optional<YuvPicture> pending_;
  std::int64_t streamFrames_ = 0;  // written so far
  std::size_t frames_ = 0;
  bool closed_ = false;
};
