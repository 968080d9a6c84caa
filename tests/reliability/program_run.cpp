/*
 * Spawns a child with its output streams redirected to files, then polls until it ends or its time
 * is up. Start sets the pid and start time that the waits rely on; without a running child, Wait
 * returns -1 at once. Wait reaps the child and clears the pid, while WaitForError only peeks, so
 * Wait can still collect the status afterwards.
 */
#include "program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace reliability {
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
  // A child ended by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

ProgramRun::ProgramRun(std::vector<std::string> argv, std::string folder) : argv_(std::move(argv)) {
  // Shared by all objects in the process, so runs in the same folder get run1, run2 and so on.
  static int runs = 0;
  const std::string stem = folder + "/run" + std::to_string(++runs);
  outPath_ = stem + ".out";
  errPath_ = stem + ".err";
}

ProgramRun::~ProgramRun() {
  // The pid is positive only while a child is unreaped, so a number the system may have reused is
  // not signalled.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool ProgramRun::Start() {
  std::vector<char*> argv;
  // These pointers reach into argv_, whose strings must stay unchanged until the spawn.
  for (std::string& a : argv_) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  start_ = Clock::now();
  // A bare name is looked up on PATH, as a shell would.
  const int failed = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) pid_ = -1;
  return failed == 0;
}

int ProgramRun::Wait(std::chrono::milliseconds guard) {
  if (pid_ <= 0) return -1;
  // Counted from Start, not from this call: a guard of 5 s, waited on 3 s after the start, leaves
  // 2 s.
  const auto deadline = start_ + guard;
  // No signal tells us of the child's end without a handler; a short poll of waitpid is the
  // readiness check here, and it ends the moment the child has.
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      seconds_ = std::chrono::duration<double>(Clock::now() - start_).count();
      pid_ = -1;
      return ExitStatus(status);
    }
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      seconds_ = std::chrono::duration<double>(Clock::now() - start_).count();
      pid_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool ProgramRun::WaitForError(const std::string& needle, std::chrono::milliseconds guard) const {
  const auto deadline = Clock::now() + guard;
  while (Clock::now() < deadline) {
    if (Errors().find(needle) != std::string::npos) return true;
    // Zeroed because waitid also returns 0 when no child has ended; si_pid then stays 0. WNOWAIT
    // leaves an ended child unreaped.
    siginfo_t info{};
    if (pid_ <= 0 ||
        waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != 0) {
      return Errors().find(needle) != std::string::npos;  // it ended: what it wrote is all
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

std::string ProgramRun::Output() const { return ReadAll(outPath_); }
std::string ProgramRun::Errors() const { return ReadAll(errPath_); }

int RunProgram(ProgramRun& run, std::chrono::milliseconds guard) {
  return run.Start() ? run.Wait(guard) : -1;
}

}  // namespace reliability
