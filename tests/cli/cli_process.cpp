/*
 * Runs one program at a time as a child whose standard output and error are collected in a scratch
 * folder, and leaves starting, waiting and signalling to the child object. A run goes Start, then
 * Wait; the text readers can be used in between. A pipe for standard output has to be made before
 * Start, because the child finds it under the stdout file's name.
 */
#include "cli_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <utility>

namespace cli_testing {

std::string CliPath() { return TARNVIK_CLI_PATH; }

// PathFor reads folder_, so folder_ has to stay declared ahead of child_.
CliProcess::CliProcess(std::string program)
    : program_(std::move(program)),
      folder_("tarnvik-cli-test"),
      child_(PathFor("stdout"), PathFor("stderr")) {}

void CliProcess::Start(const std::vector<std::string>& arguments, const std::string& errorDevice) {
  ASSERT_FALSE(child_.Running());
  std::vector<std::string> argv{program_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ASSERT_TRUE(child_.Start(argv, errorDevice)) << "cannot start " << argv[0];
}

int CliProcess::Wait(std::chrono::milliseconds guard) { return child_.Wait(guard); }

int CliProcess::Run(const std::vector<std::string>& arguments) {
  Start(arguments);
  return Wait();
}

void CliProcess::Signal(int signal) const { child_.Signal(signal); }

bool CliProcess::WaitForError(const std::string& needle, std::chrono::milliseconds guard) const {
  return child_.WaitForError(needle, guard);
}

int CliProcess::OutputPipe() {
  const std::string fifo = PathFor("stdout");
  if (mkfifo(fifo.c_str(), 0600) != 0) return -1;
  // Opened without waiting for a writer; the child's end is opened at its start.
  const int reading = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // Blocking again, so that a read waits for the child's bytes rather than failing with EAGAIN.
  if (reading >= 0) fcntl(reading, F_SETFL, fcntl(reading, F_GETFL) & ~O_NONBLOCK);
  return reading;
}

std::string CliProcess::Output() const { return child_.Output(); }
std::string CliProcess::Errors() const { return child_.Errors(); }

std::string CliProcess::LastErrorLine() const {
  std::string text = Errors();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // For "a\nb\n\n" the trimmed text is "a\nb": the break is at 1 and the result is "b".
  const std::size_t start = text.rfind('\n');
  return start == std::string::npos ? text : text.substr(start + 1);
}

std::string CliProcess::PathFor(const std::string& name) const { return folder_ / name; }

}  // namespace cli_testing
