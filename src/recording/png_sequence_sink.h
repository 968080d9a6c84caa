#pragma once
// PngSequenceSink: each frame a PNG picture of its own (png_file.h), named by a NumberedName with
// the frame's number from 1 ("frame-%03d.png": frame-001.png, frame-002.png, ...). Each
// picture is written whole when its frame is added. Finish() writes the times, whole, to
// "frames.txt" in the folder of the first picture: a line per picture, its time in
// milliseconds from the first picture's (rules in recording_sink.h), a space, and its name as
// seen from that folder ("0 frame-001.png", "412 frame-002.png"); then the end of the last
// picture as "<time> end".

#include <string>
#include <utility>
#include <vector>

#include "recording/frame_times.h"
#include "recording/numbered_name.h"
#include "recording/recording_sink.h"

class PngSequenceSink : public RecordingSink {
 public:
  PngSequenceSink(NumberedName name, int scale);

  SinkResult AddFrame(const Picture& picture, std::int64_t timeMs) override;
  SinkResult Finish(std::int64_t endMs) override;
  std::size_t Frames() const override { return frames_; }

 private:
  NumberedName name_;
  int scale_;
  FrameTimes times_;
  std::vector<std::pair<std::int64_t, std::string>> written_;  // time, file
  std::size_t frames_ = 0;
  bool closed_ = false;
};

// The times file of the pictures `name` numbers: frames.txt in the folder of the first one.
std::string TimesFileFor(const NumberedName& name);

// The first file of an earlier recording that a recording of `name` would write over: the
// first picture or the times file, whichever exists; empty when neither does.
std::string EarlierSequenceFile(const NumberedName& name);
