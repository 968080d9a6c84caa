/*
 * Runs the phone program as a child process with its standard output on a pipe, takes the first
 * line printed as the device path, and ends the child with a signal. Start() fills in the process
 * id and the pipe's read end, and Wait() clears both once it has collected the child. Stop()
 * signals and then relies on Wait(); Start() uses it too when the child prints no path.
 */
#include "phone/phone_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace phone {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll() takes a negative timeout as "wait for ever"; 0 makes it return at
// once.
int RemainingMs(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

PhoneProcess::~PhoneProcess() {
  if (Running()) Stop();
}

bool PhoneProcess::Start(const std::string& executable, const std::vector<std::string>& arguments,
                         std::string* error, std::chrono::milliseconds timeout) {
  if (Running()) return Fail(error, "the phone process runs already");
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0)
    return Fail(error, std::string("pipe: ") + std::strerror(errno));

  std::vector<std::string> argvText;
  argvText.push_back(executable);
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers go into the strings of argvText, so they are taken only when it is complete:
  // growing it could move them.
  for (auto& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  const int spawned =
      posix_spawn(&pid_, executable.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy of the write end left open, read() would never report the end of the
  // output when the child dies.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    pid_ = -1;
    return Fail(error, "cannot start " + executable + ": " + std::strerror(spawned));
  }
  stdout_ = pipeFds[0];

  // The first line on standard output is the device path: the phone is ready then.
  const auto deadline = Clock::now() + timeout;
  std::string line;
  for (;;) {
    pollfd p{stdout_, POLLIN, 0};
    const int ready = poll(&p, 1, RemainingMs(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      Stop();
      return Fail(error, executable + " printed no device path in time");
    }
    char c;
    // One byte at a time, so that nothing after the first line is taken out of the pipe.
    const ssize_t n = read(stdout_, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Stop();
      return Fail(error, executable + " ended before it printed its device path");
    }
    if (c == '\n') break;
    line += c;
  }
  devicePath_ = line;
  return true;
}

int PhoneProcess::Wait(std::chrono::milliseconds timeout) {
  if (!Running()) return -1;
  // A pidfd becomes readable when the child ends: wait for that, never poll on a timer.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    const auto deadline = Clock::now() + timeout;
    int ready;
    do {
      ready = poll(&p, 1, RemainingMs(deadline));
    } while (ready < 0 && errno == EINTR);
    close(pidfd);
    // The process id is kept after a timeout, so Stop() can still kill the child and wait again.
    if (ready <= 0) return -1;
  }
  int status = 0;
  if (waitpid(pid_, &status, pidfd >= 0 ? 0 : WNOHANG) != pid_) return -1;
  // Once collected, the id may be given to another process, which a later kill() would hit.
  pid_ = -1;
  if (stdout_ >= 0) close(stdout_);
  stdout_ = -1;
  return status;
}

// Gives the raw waitpid() status, or -1 when the child outlasted the timeout and was sent SIGKILL,
// which it cannot catch or ignore.
int PhoneProcess::Stop(int signal, std::chrono::milliseconds timeout) {
  if (!Running()) return -1;
  kill(pid_, signal);
  const int status = Wait(timeout);
  if (status != -1) return status;
  kill(pid_, SIGKILL);
  Wait(std::chrono::milliseconds(5000));
  return -1;
}

}  // namespace phone
