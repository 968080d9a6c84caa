#pragma once
// LiveRecording: the live view's frames into a recording sink. Only complete frames are
// recorded (an incomplete one is not a frame the phone showed), each stamped with the time
// since the first recorded frame. After a failure it takes no more frames, and Finish() only
// finalises a recording that holds frames and has not failed. A stream whose reader went away
// (SinkResult::readerGone) has ended: it takes no more frames and Finish() has nothing to do.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "recording/recording_sink.h"
#include "screenshot/live_loop.h"

class LiveRecording {
 public:
  explicit LiveRecording(std::unique_ptr<RecordingSink> sink) : sink_(std::move(sink)) {}

  // Records `frame` when it is complete. The result carries the sink's warning and error.
  SinkResult Add(const LiveFrame& frame);
  // Finalises the file, the last frame shown until the moment it arrived (as the sink's
  // rule for a last frame says). An error when nothing was recorded or the sink failed.
  SinkResult Finish();

  std::size_t Frames() const { return failed_ ? 0 : sink_->Frames(); }
  // Milliseconds from the first recorded frame to the last.
  std::int64_t LastMs() const { return lastMs_; }
  // "12 frames in 1.64 s"
  std::string Summary() const;
  // True once a stream's reader has closed it.
  bool ReaderGone() const { return readerGone_; }
  // The line for a recording that the live view ended before it was asked to stop, finished
  // with the frames it took: "recording stopped after 12 frames (1.64 s): <reason>; <where>
  // holds those frames" ("that frame" for one). `reason` is the capture session's failure text,
  // `where` names the file.
  std::string StoppedEarlyText(const std::string& reason, const std::string& where) const;

 private:
  std::string SecondsText() const;  // LastMs() in seconds, "1.64"

  std::unique_ptr<RecordingSink> sink_;
  std::optional<std::chrono::steady_clock::time_point> first_;
  std::int64_t lastMs_ = 0;
  bool failed_ = false;
  bool finished_ = false;
  bool readerGone_ = false;
};
