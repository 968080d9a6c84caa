// The start benchmark: `tarnvik-cli --version` against a program that loads only Qt Core and
// prints a version (qt_core_version.cpp), each started as a child, in turn, round after round,
// its standard output to /dev/null; a start runs from the spawn to the child's reaped end.
// Goal: the median start of tarnvik-cli is at most 1.5 times the Qt Core program's.
//
// Usage: tarnvik_start_bench [--rounds N] [--cli PATH]
//   --rounds  rounds measured (default 200), after 10 rounds to warm up
//   --cli     another build's tarnvik-cli in place of this build's (an earlier version's, to
//             see what a change did)

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGoal = 1.5;
constexpr int kWarmUpRounds = 10;

struct Program {
  const char* name;
  std::vector<std::string> argv;
  std::vector<double> milliseconds;
};

// One start of `program`, in milliseconds; negative when it did not start or did not end with
// status 0.
double StartOnce(const Program& program) {
  std::vector<char*> argv;
  for (const std::string& word : program.argv) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(spawned));
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s did not end with status 0\n", argv[0]);
    return -1;
  }
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * (values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 200;
  std::string cli = TARNVIK_CLI_PATH;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--cli") == 0 && i + 1 < argc) {
      cli = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--rounds N] [--cli PATH]\n", argv[0]);
      return 2;
    }
  }
  if (rounds < 1) rounds = 1;

  Program programs[] = {
      {"Qt Core program", {TARNVIK_QT_CORE_VERSION_PATH}, {}},
      {"tarnvik-cli --version", {cli, "--version"}, {}},
  };
  for (int round = 0; round < kWarmUpRounds + rounds; ++round) {
    // Side by side: the order alternates, so neither always runs right after the other.
    for (int k = 0; k < 2; ++k) {
      Program& program = programs[(round + k) % 2];
      const double ms = StartOnce(program);
      if (ms < 0) return 1;
      if (round >= kWarmUpRounds) program.milliseconds.push_back(ms);
    }
  }

  std::printf("start of a program, %d rounds each, in turn (after %d to warm up):\n", rounds,
              kWarmUpRounds);
  std::printf("  %-22s %9s %9s %9s\n", "", "fastest", "median", "9/10 under");
  for (const Program& program : programs)
    std::printf("  %-22s %6.2f ms %6.2f ms %6.2f ms\n", program.name,
                *std::min_element(program.milliseconds.begin(), program.milliseconds.end()),
                Median(program.milliseconds), Quantile(program.milliseconds, 0.9));
  const double ratio = Median(programs[1].milliseconds) / Median(programs[0].milliseconds);
  std::printf("tarnvik-cli --version / Qt Core program (medians): %.2f (goal: at most %.1f) %s\n",
              ratio, kGoal, ratio <= kGoal ? "met" : "NOT MET");
  return 0;
}
