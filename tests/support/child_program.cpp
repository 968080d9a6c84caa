/*
 * Runs one child process at a time with its output and errors sent to files, and lets a test wait
 * against a deadline for the child's end or for a text in a file. Start() spawns the child and
 * opens a pidfd, which the waits poll instead of sleeping for a guessed time. Running() also
 * reaps: once the child has ended, Reaped() stores its status and run time, so even const queries
 * update the state. Signals go out only while the child is unreaped, because afterwards its pid
 * may belong to another process.
 */
#include "child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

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
  // An exit with 3 gives 3; a death by SIGKILL (9) gives 128 + 9 = 137.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int RemainingMs(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Never negative, since poll() would take that as "wait forever".
  return left > 0 ? static_cast<int>(left) : 0;
}

// poll() on `fds` until one is ready or `deadline` passes; false on the deadline.
bool PollUntil(pollfd* fds, nfds_t count, Clock::time_point deadline) {
  for (;;) {
    // The time left is worked out anew each round, so a signal that interrupts poll() doesn't
    // lengthen the wait.
    const int ready = poll(fds, count, RemainingMs(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// Made by us before the start, so the child's output files exist to be watched from the start.
int OpenForChild(const std::string& path, int flags) {
  return open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644);
}

}  // namespace

ChildProgram::ChildProgram(std::string outputFile, std::string errorFile)
    : outputFile_(std::move(outputFile)), errorFile_(std::move(errorFile)) {}

ChildProgram::~ChildProgram() {
  if (Running()) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  Forget();
}

bool ChildProgram::Start(std::vector<std::string> argv, const std::string& errorDevice) {
  if (Running() || argv.empty()) return false;
  Forget();
  std::vector<char*> pointers;
  // The pointers lead into the strings of `argv`, which must stay unchanged until the spawn.
  for (std::string& text : argv) pointers.push_back(text.data());
  pointers.push_back(nullptr);

  const int output = OpenForChild(outputFile_, O_CREAT | O_TRUNC);
  // A device is opened as it is, neither created nor truncated, and O_NOCTTY keeps it from
  // becoming the controlling terminal.
  const int errors = errorDevice.empty() ? OpenForChild(errorFile_, O_CREAT | O_TRUNC)
                                         : OpenForChild(errorDevice, O_NOCTTY);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Ignored signals and the signal mask pass through exec, so both are reset; otherwise a SIGINT
  // ignored or blocked here would not stop the child.
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  start_ = Clock::now();
  seconds_ = 0;
  // posix_spawnp returns its error number instead of setting errno.
  const int failed = output < 0 || errors < 0 ? errno
                                              : posix_spawnp(&pid_, pointers[0], &actions,
                                                             &attributes, pointers.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (output >= 0) close(output);
  if (errors >= 0) close(errors);
  status_ = -1;
  running_ = failed == 0;
  if (!running_) return false;
  // The pid can't be reused before it is reaped, so this finds the right process even if the child
  // has already ended.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0) {  // without it no wait could see the end
    Stop(SIGKILL);
    return false;
  }
  return true;
}

void ChildProgram::Reaped(int status) const {
  // Measured when the end is noticed, which may be later than the end itself.
  seconds_ = std::chrono::duration<double>(Clock::now() - start_).count();
  status_ = ExitStatus(status);
  running_ = false;
}

void ChildProgram::Forget() {
  if (pidfd_ >= 0) close(pidfd_);
  pidfd_ = -1;
}

bool ChildProgram::Running() const {
  if (!running_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) Reaped(status);
  return running_;
}

bool ChildProgram::AwaitEnd(Clock::time_point deadline) const {
  while (Running()) {
    pollfd ended{pidfd_, POLLIN, 0};
    // Asks once more after a timeout, so a child that ended right at the deadline still counts as
    // ended.
    if (pidfd_ < 0 || !PollUntil(&ended, 1, deadline)) return !Running();
  }
  return true;
}

int ChildProgram::Wait(std::chrono::milliseconds guard) {
  if (AwaitEnd(Clock::now() + guard)) return status_;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  Reaped(status);
  // Replaces the 137 of our own kill, so that a timeout reads as -1.
  status_ = -1;
  return -1;
}

int ChildProgram::Run(std::vector<std::string> argv, std::chrono::milliseconds guard) {
  return Start(std::move(argv)) ? Wait(guard) : -1;
}

int ChildProgram::Stop(int signal, std::chrono::milliseconds guard) {
  Signal(signal);
  return Wait(guard);
}

void ChildProgram::Signal(int signal) const {
  if (Running()) kill(pid_, signal);
}

bool ChildProgram::WaitForText(const std::string& file, const std::string& needle,
                               std::chrono::milliseconds guard) const {
  const auto deadline = Clock::now() + guard;
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  // Watched before the first read: a write that falls between reading and polling leaves an event
  // queued and wakes the poll.
  if (watch >= 0) inotify_add_watch(watch, file.c_str(), IN_MODIFY);
  bool found = false;
  for (;;) {
    // Looked at after the end, what it wrote is all there will be.
    const bool ended = !Running();
    found = ReadAll(file).find(needle) != std::string::npos;
    if (found || ended || watch < 0) break;
    // The pidfd wakes the wait when the child ends without writing; the next round then reads the
    // file a last time.
    pollfd events[2] = {{watch, POLLIN, 0}, {pidfd_, POLLIN, 0}};
    if (!PollUntil(events, 2, deadline)) {
      found = ReadAll(file).find(needle) != std::string::npos;
      break;
    }
    char drained[4096];
    // Empties the queue, or the next poll() would return at once; the non-blocking descriptor ends
    // the loop. The file is read again only afterwards, so no write is missed.
    while (read(watch, drained, sizeof drained) > 0) {
    }
  }
  if (watch >= 0) close(watch);
  return found;
}

bool ChildProgram::WaitForOutput(const std::string& needle, std::chrono::milliseconds guard) const {
  return WaitForText(outputFile_, needle, guard);
}

bool ChildProgram::WaitForError(const std::string& needle, std::chrono::milliseconds guard) const {
  return WaitForText(errorFile_, needle, guard);
}

std::string ChildProgram::Output() const { return ReadAll(outputFile_); }
std::string ChildProgram::Errors() const { return ReadAll(errorFile_); }

}  // namespace testing_support
