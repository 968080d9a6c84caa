#pragma once
// RecordingSink: where a recording goes. It receives complete frames of the phone's display,
// each with the moment it was complete, and writes them to a file (or a numbered series of
// files) in its format; Finish() finalises it. OpenRecordingSink (recording_file.h) picks the
// sink for a file name.
//
// Times are milliseconds since the recording began. A frame is shown from its time until the
// next frame's; a time not after the previous frame's counts as 1 ms after it. The last frame
// is shown until the end time given to Finish(); when that is not after the frame's own time,
// it lasts as long as the frame before it, or kLoneFrameMs when it is the only frame.
//
// Every sink enlarges each frame by its scale (whole pixels, nearest neighbour) before writing.
// A file appears whole when Finish() succeeds (numbered pictures: each picture when written),
// never half-written: a sink destroyed without Finish(), or failing, leaves no file of its own
// behind. After a failure or Finish() the sink takes no more frames.
//
// Nothing here blocks on anything but the file system, and nothing is done behind the
// caller's back: a recording ended by a signal is finalised by the normal Finish() call of the
// code that noticed the signal, never from the signal handler.

#include <cstdint>
#include <string>

#include "screenshot/picture.h"

// What one call came to.
struct SinkResult {
  std::string error;    // not empty: it failed, and why (naming the file)
  std::string warning;  // not empty: tell the user; each warning comes once per recording
  // A stream's reader closed it (a pipe into `head` or a prober): the recording ends there,
  // and it is no failure. The sink takes no more frames and needs no Finish().
  bool readerGone = false;
  bool Ok() const { return error.empty(); }
};

class RecordingSink {
 public:
  static constexpr std::int64_t kLoneFrameMs = 100;

  virtual ~RecordingSink() = default;

  // Adds `picture` (any size; the phone's is 101 x 80), complete at `timeMs`.
  virtual SinkResult AddFrame(const Picture& picture, std::int64_t timeMs) = 0;
  // Writes what is still pending and finalises the file. An error when no frame was added
  // (there is nothing to write: no file is made) or the file cannot be written.
  virtual SinkResult Finish(std::int64_t endMs) = 0;
  // Frames taken so far.
  virtual std::size_t Frames() const = 0;
};
