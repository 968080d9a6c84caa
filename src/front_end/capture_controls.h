#pragma once
// The controls around a capture in a front end that has them (the window, the page): the log's
// reset, the cancel button and the link state. A front end without them hands none to the core.

class CaptureControls {
 public:
  virtual ~CaptureControls() = default;

  virtual void ClearLog() = 0;
  virtual void SetCancelVisible(bool visible) = 0;
  // Active: close button shown, link label green "connection active".
  virtual void ShowLinkActive() = 0;
  // The core has closed the port. The window answers as a click on its close-port button does
  // (button hidden, red "connection not active", "---" in both identification labels).
  virtual void LinkClosed() = 0;
};
