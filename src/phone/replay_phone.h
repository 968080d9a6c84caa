#pragma once
// ReplayPhone: a recorded session played back as the phone, on a pseudo-terminal of its own
// (see replay_engine.h for what it answers and when it gives up). Start() opens the pty in raw
// mode, makes the link and the announcement as the virtual phone does, and runs the replay on
// its own thread; the host opens DevicePath() like any serial device. Once the host has left
// the recorded way the phone answers nothing more and Failure() says where it happened.
//
// Thread safety: the accessors may be called from any thread while the phone runs.

#include <memory>
#include <string>

#include "phone/replay_script.h"

namespace phone {

struct ReplayOptions {
  std::string linkPath;   // also make this symbolic link to the device
  bool announce = false;  // announce the device in the port folder
};

class ReplayPhone {
 public:
  ReplayPhone(ReplayScript script, ReplayOptions options);
  ~ReplayPhone();  // Stop()
  ReplayPhone(const ReplayPhone&) = delete;
  ReplayPhone& operator=(const ReplayPhone&) = delete;

  // False with `error` set when the pty, the link or the announcement cannot be made; nothing
  // is left behind then. Call at most once.
  bool Start(std::string* error = nullptr);
  // Ends the thread, closes the line, removes link and announcement. Idempotent.
  void Stop();

  const std::string& DevicePath() const;
  // See ReplayEngine: where the host left the trace (empty while it follows it), and the
  // request still expected when it stopped early (empty once every request was heard).
  std::string Failure() const;
  std::string Unfinished() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace phone
