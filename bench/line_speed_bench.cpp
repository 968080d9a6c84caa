// The line speed benchmark: 4096-colour captures against the virtual phone pacing its line
// (every byte takes its 10 bit times at the speed the line is at), alternating round by round
// between the high speed (115200) and each faster line of the line speeds' table, on the same
// phone. Side by side it prints, for each speed, the download's median and its line-time bound
// (522 blocks x 45 bytes x 10 bits / baud), the whole capture's median, and the ratio of each
// faster line's download to the 115200 one (goal: within 15 % of the ratio of the line-time
// bounds, so that the turnaround of a request does not eat what the faster line brings).
//
// Usage: tarnvik_line_speed_bench [--rounds N]   (3 rounds; medians)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_front_end.h"
#include "bench_phone.h"
#include "bfb/line_speeds.h"
#include "screenshot/capture_workflow.h"
#include "screenshot/picture.h"
#include "serial/tat_command.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBlocks = 16160 / 31 + 1;  // 522
constexpr double kGoal = 1.15;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double LineTimeBound(std::int32_t baud) { return kBlocks * 45 * 10 / static_cast<double>(baud); }

struct Figures {
  std::vector<double> downloads, captures;
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));

  phone::PhoneOptions options;
  options.pace = true;
  options.depth = phone::ColorDepth::k4096;
  const std::unique_ptr<phone::VirtualPhone> phone = StartBenchPhone(options);
  if (!phone) return 1;
  BenchFrontEnd ui;
  // The display type known, so that no message stops a round.
  const ScratchFolder folder;
  ui.setup.settingsFilePath = (folder.path / "tarnvik.INI").string();
  std::ofstream(ui.setup.settingsFilePath) << "[Display Typ]\n22=4096\n";
  TATCommand port(&ui);
  port.SetPortSettings(phone->DevicePath(), 19200, 8, "1", "none", kStartupTimeouts);

  const std::vector<const LineSpeed*> speeds = OfferedHighSpeeds();
  std::map<std::int32_t, Figures> figures;
  Picture picture;
  for (int round = 0; round < rounds; ++round) {
    for (const LineSpeed* speed : speeds) {
      CapturePolicy policy;
      policy.highSpeed = speed;
      const Clock::time_point start = Clock::now();
      const CaptureResult result = CaptureWorkflow(port, ui.Roles(), picture, policy).RunOnce();
      if (result.outcome != CaptureOutcome::kComplete) {
        std::fprintf(stderr, "round %d at %d baud: the capture did not complete\n", round + 1,
                     speed->baud);
        return 1;
      }
      figures[speed->baud].captures.push_back(Seconds(Clock::now() - start));
      figures[speed->baud].downloads.push_back(Seconds(ui.downloadEnd - ui.downloadStart));
    }
  }

  std::printf(
      "Capture of 4096 colours in %d blocks, virtual phone pacing its line, %d round(s) "
      "alternating the speeds, medians\n",
      kBlocks, rounds);
  const double base = Median(figures[speeds.front()->baud].downloads);
  const double baseBound = LineTimeBound(speeds.front()->baud);
  for (const LineSpeed* speed : speeds) {
    const Figures& f = figures[speed->baud];
    const double download = Median(f.downloads);
    const double bound = LineTimeBound(speed->baud);
    const double ratio = download / base;
    const double boundRatio = bound / baseBound;
    std::printf("  %6d baud: download %.3f s (line-time bound %.3f s), capture %.3f s", speed->baud,
                download, bound, Median(f.captures));
    if (speed != speeds.front()) {
      const bool ok = ratio <= boundRatio * kGoal;
      std::printf("; download %.3f of 115200's (bounds %.3f; goal <= %.3f: %s)", ratio, boundRatio,
                  boundRatio * kGoal, ok ? "met" : "MISSED");
    }
    std::printf("\n");
  }
  return 0;
}
