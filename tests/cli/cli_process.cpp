#include "cli_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace cli_testing {
namespace {

using Clock = std::chrono::steady_clock;

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Between two looks at a file or a child: short, so a wait ends soon after its event.
void Breathe() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

}  // namespace

std::string CliPath() { return TARNVIK_CLI_PATH; }

CliProcess::CliProcess() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnvik-cli-test-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  folder_ = pattern;
}

CliProcess::~CliProcess() {
  if (Running()) {
    kill(pid_, SIGKILL);
    Wait();
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void CliProcess::Start(const std::vector<std::string>& arguments, const std::string& errorDevice) {
  ASSERT_FALSE(Running());
  std::vector<std::string> texts{CliPath()};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, PathFor("stdout").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (errorDevice.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, PathFor("stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  else
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorDevice.c_str(),
                                     O_WRONLY | O_NOCTTY, 0);
  // Whatever the test runner does with Ctrl-C, the program starts with the default action.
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
  const int spawned =
      posix_spawn(&pid_, texts[0].c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0) << "cannot start " << texts[0];
  reaped_ = false;
}

bool CliProcess::Running() const {
  if (reaped_) return false;
  if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

int CliProcess::Wait(std::chrono::milliseconds guard) {
  const auto deadline = Clock::now() + guard;
  while (Running()) {
    if (Clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
      reaped_ = true;
      return -1;
    }
    Breathe();
  }
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
  return -1;
}

int CliProcess::Run(const std::vector<std::string>& arguments) {
  Start(arguments);
  return Wait();
}

void CliProcess::Signal(int signal) const {
  if (!reaped_) kill(pid_, signal);
}

bool CliProcess::WaitForError(const std::string& needle, std::chrono::milliseconds guard) const {
  const auto deadline = Clock::now() + guard;
  while (Clock::now() < deadline) {
    if (Errors().find(needle) != std::string::npos) return true;
    if (!Running()) return Errors().find(needle) != std::string::npos;
    Breathe();
  }
  return false;
}

std::string CliProcess::Output() const { return ReadWhole(PathFor("stdout")); }
std::string CliProcess::Errors() const { return ReadWhole(PathFor("stderr")); }

std::string CliProcess::LastErrorLine() const {
  std::string text = Errors();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const std::size_t start = text.rfind('\n');
  return start == std::string::npos ? text : text.substr(start + 1);
}

std::string CliProcess::PathFor(const std::string& name) const { return folder_ + "/" + name; }

}  // namespace cli_testing
