#pragma once
// The page's side of the core's front end. Every role is a call into the page's view object
// (web_view.js), found by the id the page gave this front end: log lines, progress, the picture
// as RGBA, messages, the link state; the cancel and stop requests are flags the page sets
// while the core waits. The event pump gives the browser a turn (a message-channel task, never
// a timer: a timer costs a millisecond or more each time), at most once per frame's time, since
// every read that waits already gives it one.

#include <cstdint>
#include <string>
#include <vector>

#include "front_end/front_end.h"

class CaptureSession;
class Picture;

class WebFrontEnd : public Messages, public CaptureView, public CaptureControls {
 public:
  explicit WebFrontEnd(int viewId) : viewId_(viewId) {}

  // The session whose live view the page's stop request ends while it runs; null when none.
  void SetLiveSession(CaptureSession* session) { live_ = session; }
  int ViewId() const { return viewId_; }
  // A line of the page's own in the log (a warning about the colour depth, the reason).
  void Say(const std::string& line) { Log(line); }

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void ShowPortError(const std::string& text, const std::string& advice) override;
  void ShowLinkActive() override;
  void LinkClosed() override;
  void ProcessMessages() override;
  bool CancelRequested() override;
  void SetCancelRequested(bool requested) override;
  void ClearLog() override;
  void Log(const std::string& line) override;
  void SetCancelVisible(bool visible) override;
  void SetProgressVisible(bool visible) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void PicturePainted(const Picture& picture) override;

 private:
  int viewId_;
  CaptureSession* live_ = nullptr;
  std::vector<std::uint8_t> rgba_;  // the picture as the canvas takes it, handed to the page
  double lastTurn_ = 0;             // when the browser last had a turn (ms, performance clock)
};
