#pragma once
// What a capture shows while it runs and how it stays responsive: the log, the progress bar,
// the picture, the event pump that keeps the front end alive inside every wait, and the
// cancel request that the user (or the core) raises.

#include <string>

class Picture;

class CaptureView {
 public:
  virtual ~CaptureView() = default;

  // Handle pending events of the front end once (clicks, redraws, cancel).
  virtual void ProcessMessages() = 0;
  // The process-wide cancel request of a capture.
  virtual bool CancelRequested() = 0;
  virtual void SetCancelRequested(bool requested) = 0;

  virtual void ClearLog() = 0;
  virtual void Log(const std::string& line) = 0;
  virtual void SetCancelVisible(bool visible) = 0;
  virtual void SetProgressVisible(bool visible) = 0;
  virtual void SetProgressMaximum(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  // The picture has been repainted; the front end shows it at its next redraw.
  virtual void PicturePainted(const Picture& picture) = 0;
};
