#pragma once
// What a capture shows while it runs: the log, the progress bar and the picture, on top of the
// event pump that keeps the front end alive inside every wait. The progress bar and the picture
// are for front ends that show them: one without them leaves these calls as they are.

#include <string>

#include "front_end/event_pump.h"

class Picture;

class CaptureView : public EventPump {
 public:
  virtual void Log(const std::string& line) = 0;
  virtual void SetProgressVisible(bool /*visible*/) {}
  virtual void SetProgressMaximum(int /*maximum*/) {}
  virtual void SetProgressPosition(int /*position*/) {}
  // The picture has been repainted; the front end shows it at its next redraw.
  virtual void PicturePainted(const Picture& /*picture*/) {}
};
