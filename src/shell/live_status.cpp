/*
 * Keeps running totals and a short queue of arrival times, from which the rate and the status text
 * are worked out on demand.
 */
#include "shell/live_status.h"

#include <cstdio>

void LiveStatus::AddFrame(Clock::time_point time, bool complete) {
  ++frames_;
  if (!complete) ++incomplete_;
  lastComplete_ = complete;
  recent_.push_back(time);
  // Eleven times bound kRateFrames gaps: spread over 2 s they give 10 / 2 = 5.0 fps.
  if (recent_.size() > kRateFrames + 1) recent_.pop_front();
}

double LiveStatus::FramesPerSecond() const {
  if (recent_.size() < 2) return 0.0;
  const std::chrono::duration<double> span = recent_.back() - recent_.front();
  // Frames with the same time would otherwise divide by zero.
  if (span.count() <= 0.0) return 0.0;
  return static_cast<double>(recent_.size() - 1) / span.count();
}

std::string LiveStatus::Text() const {
  std::string text = "live: " + std::to_string(frames_) + (frames_ == 1 ? " frame" : " frames");
  if (incomplete_ > 0) text += " (" + std::to_string(incomplete_) + " incomplete)";
  if (frames_ > 0) {
    char rate[32];
    std::snprintf(rate, sizeof rate, ", %.1f fps", FramesPerSecond());
    text += rate;
    text += lastComplete_ ? ", last whole" : ", last incomplete";
  }
  if (recordedFrames_ >= 0) text += ", recorded: " + std::to_string(recordedFrames_);
  return text;
}
