#pragma once
// ChildProgram: a program under test run as a child process. Its standard output and standard
// error go to files the caller names, so a test can read what it printed while it still runs
// (to act at a known moment) and after it ended; its duration is measured from the start to
// the moment it was seen to end.
//
// The child reads nothing (standard input is /dev/null), gets our environment, and starts with
// SIGINT at its default action and no signal blocked, whatever the test runner does with them.
//
// Every wait returns as soon as what it waits for has happened: the end of the child is seen
// through a pidfd, a write to its output files through inotify. The guard time is only a
// safety net against a program that hangs (which is then killed and reported as hung).

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace testing_support {

class ChildProgram {
 public:
  ChildProgram(std::string outputFile, std::string errorFile);
  ~ChildProgram();  // kills and reaps a child that still runs
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // Starts `argv` (`argv[0]` is the executable: a path, or a name looked up on PATH). Standard
  // error goes to `errorDevice` when given (a terminal, say), else to the error file. False
  // when it could not start, or when an earlier start still runs.
  bool Start(std::vector<std::string> argv, const std::string& errorDevice = {});
  // Waits up to `guard` from now for the end: the exit status, 128 + the signal's number when
  // a signal ended it, or -1 when it had not ended by then (it is killed then) or never
  // started.
  int Wait(std::chrono::milliseconds guard);
  // Start and Wait in one; -1 also when it could not start.
  int Run(std::vector<std::string> argv, std::chrono::milliseconds guard);
  // Sends `signal` and waits up to `guard` for the end, as Wait does.
  int Stop(int signal = SIGTERM, std::chrono::milliseconds guard = std::chrono::milliseconds(3000));

  bool Running() const;
  void Signal(int signal) const;
  // Wait until standard output or standard error holds `needle`; false when the child ended
  // or `guard` passed first.
  bool WaitForOutput(const std::string& needle, std::chrono::milliseconds guard) const;
  bool WaitForError(const std::string& needle, std::chrono::milliseconds guard) const;

  std::string Output() const;  // standard output so far
  std::string Errors() const;  // standard error so far (empty when it went to a device)
  double Seconds() const { return seconds_; }

 private:
  bool WaitForText(const std::string& file, const std::string& needle,
                   std::chrono::milliseconds guard) const;
  bool AwaitEnd(std::chrono::steady_clock::time_point deadline) const;
  void Reaped(int status) const;
  void Forget();

  std::string outputFile_;
  std::string errorFile_;
  pid_t pid_ = -1;
  int pidfd_ = -1;  // readable once the child has ended
  std::chrono::steady_clock::time_point start_;
  mutable bool running_ = false;
  mutable int status_ = -1;  // -1 until it ended
  mutable double seconds_ = 0;
};

}  // namespace testing_support
