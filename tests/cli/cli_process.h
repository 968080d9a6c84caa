#pragma once
// CliProcess: the real tarnvik-cli run as a child process, its standard output and standard
// error collected in files of a private folder, so that a test can look at what it printed so
// far while it still runs (to send Ctrl-C at a known moment) and after it ended.
//
// Every wait returns as soon as what it waits for has happened; the guard time is only a
// safety net against a hanging test.

#include <chrono>
#include <string>
#include <vector>

#include "child_program.h"
#include "scratch_folder.h"

namespace cli_testing {

// Where the programs under test were built (set by the build).
std::string CliPath();

class CliProcess {
 public:
  static constexpr std::chrono::milliseconds kGuard{30000};

  // Runs `program`: the tarnvik-cli of the build, or a copy of it.
  explicit CliProcess(std::string program = CliPath());
  ~CliProcess() = default;  // kills and reaps a child that still runs; removes the folder
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  // Starts tarnvik-cli with `arguments` (without the program name), SIGINT at its default.
  // Standard error goes to `errorDevice` when given (a terminal, say), else to the folder's
  // file. A failure to start is a fatal test failure.
  void Start(const std::vector<std::string>& arguments, const std::string& errorDevice = {});
  // Waits for the end; the exit status, 128 + the signal's number when a signal ended it, or
  // -1 when it did not end within the guard time of its start (it is killed then).
  int Wait(std::chrono::milliseconds guard = kGuard);
  // Start and Wait.
  int Run(const std::vector<std::string>& arguments);

  void Signal(int signal) const;
  // Waits until standard error holds `needle`; false when the process ended or the guard time
  // passed first.
  bool WaitForError(const std::string& needle, std::chrono::milliseconds guard = kGuard) const;

  // Makes standard output of the next Start a pipe (a FIFO in the private folder) and returns
  // its reading end, which the caller reads and closes; -1 when it cannot be made. Output()
  // has nothing then.
  int OutputPipe();

  std::string Output() const;  // standard output so far
  std::string Errors() const;  // standard error so far
  // The last line of standard error, without its line end.
  std::string LastErrorLine() const;
  // A file name inside the private folder (for pictures the test asks for).
  std::string PathFor(const std::string& name) const;

 private:
  std::string program_;
  testing_support::ScratchFolder folder_;  // made before, removed after the child
  testing_support::ChildProgram child_;
};

}  // namespace cli_testing
