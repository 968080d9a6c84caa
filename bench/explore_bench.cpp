// The exploration of the feature phone's menus against its goal, measured side by side in one
// run on the paced virtual phone (every byte at its line time, keys pressed at their hold and
// pause): the time to map every screen with every key at most 1.5 x (screens x keys x (one
// whole capture + 0.8 s)), the whole capture measured on the same phone just before. The
// settings are the command line's defaults (hold 1, pause 1, settle 200 ms, learn 1000 ms).
//
//   tarnvik_explore_bench [--depth bw|256|4096]   (default bw: the quickest capture, the
//                                                   hardest goal)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_front_end.h"
#include "bench_phone.h"
#include "explore/explore_run.h"
#include "screenshot/capture_session.h"
#include "screenshot/color_depth.h"
#include "screenshot/keys_between_downloads.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGoalFactor = 1.5;
constexpr double kMoveAllowance = 0.8;  // seconds a move may take besides its capture
constexpr int kCaptureRounds = 3;
constexpr std::uint32_t kSettleMs = 200;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

class Quiet : public ExploreProgress {
 public:
  void ScreenFound(const ExploreStatus&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  std::string word = "bw";
  if (argc == 3 && std::strcmp(argv[1], "--depth") == 0) word = argv[2];
  const ColorDepth* depth = ColorDepthForWord(word);
  const std::optional<phone::ColorDepth> phoneDepth = phone::DepthForWord(word);
  if (!depth || !phoneDepth) {
    std::fprintf(stderr, "usage: tarnvik_explore_bench [--depth bw|256|4096]\n");
    return 2;
  }
  phone::PhoneOptions options;
  options.featureFirmware = 1;
  options.depth = *phoneDepth;
  options.pace = true;
  options.keepTrace = false;
  const std::unique_ptr<phone::VirtualPhone> phone = StartBenchPhone(options);
  if (!phone) return 1;

  BenchFrontEnd ui;
  const KeyTiming timing{1, 1};
  KeysBetweenDownloads keys(timing, kSettleMs, ui);
  CaptureRequest request;
  request.port = phone->DevicePath();
  request.baudRate = 115200;
  request.autoBaudRate = true;
  request.colorDepth = depth;
  request.betweenDownloads = &keys;
  CaptureSession session(request, ui, ui);

  std::vector<double> captures;
  Picture picture;
  for (int round = 0; round < kCaptureRounds; ++round) {
    if (session.Open() != CaptureSession::Opened::kOk) {
      std::fprintf(stderr, "%s\n", session.FailureText().c_str());
      return 1;
    }
    const Clock::time_point start = Clock::now();
    if (session.Capture(picture).outcome != CaptureOutcome::kComplete) {
      std::fprintf(stderr, "the capture failed: %s\n", session.FailureText().c_str());
      return 1;
    }
    captures.push_back(Seconds(Clock::now() - start));
  }
  std::sort(captures.begin(), captures.end());
  const double capture = captures[captures.size() / 2];

  if (session.Open() != CaptureSession::Opened::kOk) return 1;
  const ExploreSettings settings;
  Explorer explorer(settings, {});
  Quiet quiet;
  const Clock::time_point start = Clock::now();
  const ExploreRun run = RunExploration(session, keys, timing, kSettleMs, explorer, quiet);
  const double explored = Seconds(Clock::now() - start);
  phone->Stop();
  if (run.end != ExploreEnd::kFinished) {
    std::fprintf(stderr, "the exploration did not finish: %s\n", run.failure.c_str());
    return 1;
  }

  const double screens = static_cast<double>(run.atlas.screens.size());
  const double keyCount = static_cast<double>(settings.keys.size());
  const double unit = screens * keyCount * (capture + kMoveAllowance);
  const double ratio = explored / unit;
  std::printf("explore benchmark: paced %s feature phone, keys %s, command line defaults\n",
              std::string(depth->name).c_str(), settings.keys.c_str());
  std::printf("  one whole capture (median of %d):   %.3f s\n", kCaptureRounds, capture);
  std::printf("  screens found, moves recorded:      %.0f, %zu\n", screens, run.atlas.moves.size());
  std::printf("  exploration:                        %.1f s (%.3f s a move)\n", explored,
              explored / (screens * keyCount));
  std::printf("  screens x keys x (capture + 0.8 s): %.1f s\n", unit);
  std::printf("  ratio: %.2f (goal: at most %.1f): %s\n", ratio, kGoalFactor,
              ratio <= kGoalFactor ? "met" : "MISSED");
  return ratio <= kGoalFactor ? 0 : 1;
}
