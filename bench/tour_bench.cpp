// The tour benchmark: a tour step (keys, then a capture) against a capture alone and the keys'
// own time, on the virtual phone with a keypad that paces its line (every byte its 10 bit
// times) and presses its keys at their times. Each round runs, side by side on one phone:
//   - a capture alone (the tolerant policy, 4096 colours, into the menu screen);
//   - the keys alone ("M>" then back "C", held 1 and paused 1 tenth: 0.4 s of the phone's
//     own time each), for what the wait after the OK adds;
//   - tour steps as tarnvik-cli tour takes them, in one stay in BFB mode: the phone leaves it,
//     takes "M>" (or "CC", back), enters it again, and the screen is downloaded; a step runs
//     from the end of one download to the end of the next.
// Goal: a tour step takes at most one capture plus the keys' own time plus 0.2 s.
//
// Usage: tarnvik_tour_bench [--rounds N]     (default 5; medians are shown)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_front_end.h"
#include "bench_phone.h"
#include "screenshot/capture_session.h"
#include "screenshot/capture_workflow.h"
#include "screenshot/keys_between_downloads.h"
#include "screenshot/picture.h"
#include "serial/tat_command.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr KeyTiming kTiming{.holdTenths = 1, .pauseTenths = 1};
constexpr double kKeysOwnSeconds = 2 * 0.2;  // two presses of hold + pause

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool Capture(TATCommand& port, BenchFrontEnd& ui, Picture& picture) {
  return CaptureWorkflow(port, ui.Roles(), picture, kTolerantCapture).RunOnce().outcome ==
         CaptureOutcome::kComplete;
}

bool Press(TATCommand& port, const std::string& keys) {
  const KeyPressResult result = port.PressKeys(keys, kTiming);
  if (result.outcome != KeyPressResult::Outcome::kPressed)
    std::fprintf(stderr, "keys %s: %s\n", keys.c_str(), result.failure.c_str());
  return result.outcome == KeyPressResult::Outcome::kPressed;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[2]));

  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() / ("tarnvik-tour-bench-" + std::to_string(getpid()));
  std::ofstream(settings) << "[Display Typ]\n22=4096\n";

  phone::PhoneOptions options;
  options.depth = phone::ColorDepth::k4096;
  options.pace = true;
  options.keypad = true;
  const std::unique_ptr<phone::VirtualPhone> phone = StartBenchPhone(options);
  if (!phone) return 1;

  BenchFrontEnd ui;
  TATCommand port(&ui);
  ui.setup.settingsFilePath = settings.string();
  port.SetPortSettings(phone->DevicePath(), 19200, 8, "1", "none", kStartupTimeouts);

  std::vector<double> captures, keys;
  Picture picture;
  for (int round = 0; round < rounds; ++round) {
    Clock::time_point start = Clock::now();
    if (!Capture(port, ui, picture)) return 1;
    captures.push_back(Seconds(Clock::now() - start));
    start = Clock::now();
    if (!Press(port, "M>")) return 1;
    keys.push_back(Seconds(Clock::now() - start));
    if (!Press(port, "CC")) return 1;
  }

  // The tour's way: one stay in BFB mode, each step's keys between two downloads; a step runs
  // from the end of one download to the end of the next. Steps go to the menu and back.
  std::vector<double> steps;
  bool right = true;
  Clock::time_point last;
  KeysBetweenDownloads between(kTiming, 0, ui);
  CaptureRequest request;
  request.policy = kTolerantCapture;
  request.betweenDownloads = &between;
  CaptureSession session(port, ui.Roles(), request);
  const CaptureResult tour = session.Capture(picture, [&](int index, const DownloadResult&) {
    const Clock::time_point now = Clock::now();
    if (index > 0) steps.push_back(Seconds(now - last));
    right = right && picture == phone->ShownPicture();
    if (index >= 2 * rounds) return false;
    last = now;
    between.SetNextKeys(index % 2 == 0 ? "M>" : "CC");
    return true;
  });
  if (tour.outcome != CaptureOutcome::kComplete || steps.size() != 2u * rounds) {
    std::fprintf(stderr, "the tour's downloads did not all complete\n");
    return 1;
  }
  for (int round = 0; round < rounds; ++round)
    std::printf("  round %d: capture %.3f s, keys %.3f s, steps %.3f s and %.3f s\n", round + 1,
                captures[round], keys[round], steps[2 * round], steps[2 * round + 1]);
  phone->Stop();
  std::filesystem::remove(settings);

  const double capture = Median(captures);
  const double keysTime = Median(keys);
  const double step = Median(steps);
  const double budget = capture + kKeysOwnSeconds + 0.2;
  std::printf("tour benchmark: %d rounds, paced 4096-colour phone with a keypad, medians\n",
              rounds);
  std::printf("  capture alone:                 %.3f s\n", capture);
  std::printf("  keys \"M>\" alone:               %.3f s (their own time %.3f s)\n", keysTime,
              kKeysOwnSeconds);
  std::printf("  tour step (keys, download):    %.3f s\n", step);
  std::printf("  step - (capture + keys' time): %+.3f s (goal: at most +0.200 s): %s\n",
              step - capture - kKeysOwnSeconds, step <= budget ? "met" : "MISSED");
  std::printf("  the step's picture is the phone's screen: %s\n", right ? "yes" : "NO");
  return step <= budget && right ? 0 : 1;
}
