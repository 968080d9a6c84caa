#include "child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The status waitpid reported, as a shell shows it.
int ExitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// No signal tells us of the child's end without a handler; a short pause between two looks
// is the readiness check here, so a wait ends soon after its event.
void Breathe() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

}  // namespace

ChildProgram::ChildProgram(std::string outputFile, std::string errorFile)
    : outputFile_(std::move(outputFile)), errorFile_(std::move(errorFile)) {}

ChildProgram::~ChildProgram() {
  if (Running()) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

bool ChildProgram::Start(std::vector<std::string> argv, const std::string& errorDevice) {
  if (Running() || argv.empty()) return false;
  std::vector<char*> pointers;
  for (std::string& text : argv) pointers.push_back(text.data());
  pointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile_.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (errorDevice.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  else
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorDevice.c_str(),
                                     O_WRONLY | O_NOCTTY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  start_ = Clock::now();
  seconds_ = 0;
  const int failed =
      posix_spawnp(&pid_, pointers[0], &actions, &attributes, pointers.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  status_ = -1;
  running_ = failed == 0;
  return running_;
}

void ChildProgram::Reaped(int status) const {
  seconds_ = std::chrono::duration<double>(Clock::now() - start_).count();
  status_ = ExitStatus(status);
  running_ = false;
}

bool ChildProgram::Running() const {
  if (!running_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) Reaped(status);
  return running_;
}

int ChildProgram::Wait(std::chrono::milliseconds guard) {
  const auto deadline = start_ + guard;
  while (Running()) {
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
      Reaped(status);
      status_ = -1;
      return -1;
    }
    Breathe();
  }
  return status_;
}

int ChildProgram::Run(std::vector<std::string> argv, std::chrono::milliseconds guard) {
  return Start(std::move(argv)) ? Wait(guard) : -1;
}

void ChildProgram::Signal(int signal) const {
  if (Running()) kill(pid_, signal);
}

bool ChildProgram::WaitForError(const std::string& needle, std::chrono::milliseconds guard) const {
  const auto deadline = Clock::now() + guard;
  while (Clock::now() < deadline) {
    if (Errors().find(needle) != std::string::npos) return true;
    // It ended: what it wrote is all there will be.
    if (!Running()) return Errors().find(needle) != std::string::npos;
    Breathe();
  }
  return false;
}

std::string ChildProgram::Output() const { return ReadAll(outputFile_); }
std::string ChildProgram::Errors() const { return ReadAll(errorFile_); }

}  // namespace testing_support
