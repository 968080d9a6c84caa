/*
 * Passes live frames to a sink and keeps the state that decides what may still be called on it.
 * Add stamps each complete frame relative to the first, and Finish hands the last stamp on as the
 * end time. A failure or a finished state is final.
 */
#include "recording/live_recording.h"

#include <cstdio>

SinkResult LiveRecording::Add(const LiveFrame& frame) {
  if (!frame.complete || failed_ || finished_) return {};
  if (!first_) first_ = frame.time;
  lastMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(frame.time - *first_).count();
  SinkResult added = sink_->AddFrame(frame.picture, lastMs_);
  failed_ = !added.Ok();
  readerGone_ = added.readerGone;
  // A reader that left counts as finished, so a later Finish returns an empty result without
  // calling the sink.
  finished_ = readerGone_;
  return added;
}

SinkResult LiveRecording::Finish() {
  if (failed_) return {"the recording failed before it ended", {}};
  if (finished_) return {};
  // Set before the sink is called, so the sink is finalised at most once.
  finished_ = true;
  SinkResult finished = sink_->Finish(lastMs_);
  failed_ = !finished.Ok();
  readerGone_ = finished.readerGone;
  return finished;
}

namespace {

std::string FramesText(std::size_t frames) {
  return std::to_string(frames) + (frames == 1 ? " frame" : " frames");
}

}  // namespace

std::string LiveRecording::Summary() const {
  return FramesText(Frames()) + " in " + SecondsText() + " s";
}

std::string LiveRecording::StoppedEarlyText(const std::string& reason,
                                            const std::string& where) const {
  return "recording stopped after " + FramesText(Frames()) + " (" + SecondsText() +
         " s): " + reason + "; " + where +
         (Frames() == 1 ? " holds that frame" : " holds those frames");
}

std::string LiveRecording::SecondsText() const {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(lastMs_) / 1000.0);
  return seconds;
}
