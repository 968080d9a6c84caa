#pragma once
// What every wait of the core needs of a front end: a turn for its pending events, and the
// cancel request. The BFB layer's pauses take only this role.

class EventPump {
 public:
  virtual ~EventPump() = default;

  // Handle pending events of the front end once (clicks, redraws, cancel).
  virtual void ProcessMessages() = 0;
  // The process-wide cancel request of a capture.
  virtual bool CancelRequested() = 0;
  virtual void SetCancelRequested(bool requested) = 0;
};
