#pragma once
// PhoneProcess: the tarnvik-phone program run as a child process, for tests and scripts that
// want the real executable rather than a phone on a thread. Start() returns once the child
// has printed its first line (the device path) on standard output, or has failed; Stop() ends
// it with SIGTERM (SIGKILL when it does not end within a few seconds) and reaps it, so nothing
// is left running. The child's standard error is passed through.

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace phone {

class PhoneProcess {
 public:
  PhoneProcess() = default;
  ~PhoneProcess();  // Stop()
  PhoneProcess(const PhoneProcess&) = delete;
  PhoneProcess& operator=(const PhoneProcess&) = delete;

  // Runs `executable` with `arguments` (not including the program name) and waits up to
  // `timeout` for its first line. False with `error` set when it cannot be started, ends or
  // closes its output first, or says nothing in time (the child is then stopped).
  bool Start(const std::string& executable, const std::vector<std::string>& arguments,
             std::string* error = nullptr,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

  // The first line the child printed: its device path.
  const std::string& DevicePath() const { return devicePath_; }
  pid_t Pid() const { return pid_; }
  bool Running() const { return pid_ > 0; }

  // Sends `signal` and waits up to `timeout` for the child to end. Returns its exit status as
  // waitpid reports it, or -1 when it did not end (it is then killed and reaped).
  int Stop(int signal = SIGTERM,
           std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

  // Waits up to `timeout` for the child to end on its own; its waitpid status, or -1.
  int Wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  std::string devicePath_;
};

}  // namespace phone
