/*
 * Passes complete frames to the sink, stamped in milliseconds since the first, and lets failed_
 * and finished_ stop any later ones.
 */
#include "recording/live_recording.h"

#include <cstdio>

SinkResult LiveRecording::Add(const LiveFrame& frame) {
  if (!frame.complete || failed_ || finished_) return {};
  if (!first_) first_ = frame.time;
  lastMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(frame.time - *first_).count();
  SinkResult added = sink_->AddFrame(frame.picture, lastMs_);
  failed_ = !added.Ok();
  return added;
}

// A repeated call after success returns an empty result without touching the sink.
SinkResult LiveRecording::Finish() {
  if (failed_) return {"the recording failed before it ended", {}};
  if (finished_) return {};
  finished_ = true;
  SinkResult finished = sink_->Finish(lastMs_);
  failed_ = !finished.Ok();
  return finished;
}

// After a failure this reports 0 frames but still the time reached.
std::string LiveRecording::Summary() const {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(lastMs_) / 1000.0);
  const std::size_t frames = Frames();
  return std::to_string(frames) + (frames == 1 ? " frame in " : " frames in ") + seconds + " s";
}
