#pragma once
// ProgramRun: one run of a program under test as a child process. Its standard output and
// standard error go to files in a folder the caller gives, so they can be read while it runs
// and after it ended; its duration is measured from the start to the end.
//
// Every wait returns as soon as what it waits for has happened; the guard time is only a
// safety net against a program that hangs (which is then killed and reported as hung).

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace reliability {

class ProgramRun {
 public:
  // `argv[0]` is the executable: a path, or a name looked up on PATH. The child gets our
  // environment and reads nothing (standard input is /dev/null).
  ProgramRun(std::vector<std::string> argv, std::string folder);
  ~ProgramRun();  // kills and reaps a child that still runs
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool Start();
  // The exit status; 128 + the signal's number when a signal ended it; -1 when it was still
  // running after `guard` (it is killed then).
  int Wait(std::chrono::milliseconds guard);
  // Waits until standard error holds `needle`; false when the child ended or `guard` passed.
  bool WaitForError(const std::string& needle, std::chrono::milliseconds guard) const;

  std::string Output() const;
  std::string Errors() const;
  double Seconds() const { return seconds_; }

 private:
  std::vector<std::string> argv_;
  std::string outPath_;
  std::string errPath_;
  pid_t pid_ = -1;
  std::chrono::steady_clock::time_point start_;
  double seconds_ = 0;
};

// Start and Wait in one.
int RunProgram(ProgramRun& run, std::chrono::milliseconds guard);

}  // namespace reliability
