#pragma once
// LiveStatus: what the phone screen window's status line says while the live view runs: the
// frames so far, the frames per second of the last few frames, and whether the last frame
// arrived whole; while a recording runs, the frames it holds.

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>

class LiveStatus {
 public:
  using Clock = std::chrono::steady_clock;

  // A frame arrived at `time`, whole or not.
  void AddFrame(Clock::time_point time, bool complete);
  // Frames a running recording holds; negative while none runs.
  void SetRecordedFrames(long frames) { recordedFrames_ = frames; }

  int Frames() const { return frames_; }
  int IncompleteFrames() const { return incomplete_; }
  // Frames per second over the last kRateFrames frames; 0 before the second frame.
  double FramesPerSecond() const;
  // "live: 42 frames, 7.4 fps, last whole": the frames so far, the rate, whether the last
  // frame arrived whole; incomplete frames and the frames of a running recording added when
  // there are any ("live: 42 frames (1 incomplete), 7.4 fps, last incomplete, recorded: 30").
  std::string Text() const;

  // The rate follows changes within about a second and a half at the fastest depth.
  static constexpr std::size_t kRateFrames = 10;

 private:
  int frames_ = 0;
  int incomplete_ = 0;
  bool lastComplete_ = false;
  long recordedFrames_ = -1;
  std::deque<Clock::time_point> recent_;
};
