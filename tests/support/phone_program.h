#pragma once
// PhoneProgram: the tarnvik-phone program run as a child process, for tests that want the real
// executable rather than a phone on a thread. Start() returns once the child has printed its
// first line (the device path), or has failed; the child is killed and reaped when the object
// goes, so nothing is left running. What it prints lands in a scratch folder of its own.

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "child_program.h"
#include "scratch_folder.h"

namespace testing_support {

class PhoneProgram {
 public:
  PhoneProgram();

  // Runs `executable` with `arguments` (not including the program name) and waits up to
  // `guard` for its first line. False with `error` set when it cannot be started, ends first,
  // or says nothing in time (the child is then killed).
  bool Start(const std::string& executable, const std::vector<std::string>& arguments,
             std::string* error = nullptr,
             std::chrono::milliseconds guard = std::chrono::milliseconds(5000));

  // The first line the child printed: its device path.
  const std::string& DevicePath() const { return devicePath_; }
  bool Running() const { return child_.Running(); }

  // The end as ChildProgram reports it: the exit status, 128 + a signal's number, or -1 when
  // it had not ended within `guard` (it is killed then).
  int Stop(int signal = SIGTERM,
           std::chrono::milliseconds guard = std::chrono::milliseconds(3000)) {
    return child_.Stop(signal, guard);
  }
  int Wait(std::chrono::milliseconds guard) { return child_.Wait(guard); }

 private:
  ScratchFolder folder_;  // made before, removed after the child
  ChildProgram child_;
  std::string devicePath_;
};

}  // namespace testing_support
