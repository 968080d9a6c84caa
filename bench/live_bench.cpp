// The live view benchmark: the live loop against the animated virtual phone, which paces its
// line (every byte takes its 10 bit times, 115200 baud once BFB mode is at high speed), in each
// colour depth. Side by side, in one run:
//   - the frame period (median time between two frames' last blocks) with the line time of one
//     frame (blocks x 45 bytes x 10 bits / 115200) and with a bare read loop of the same
//     requests on the same phone (goal: within 5 % of the line time);
//   - the longest gap between two event pumps over the whole live view, the time between
//     frames included (goal: below 16 ms);
//   - a soak on an unpaced phone: resident memory and open descriptors after the first frames
//     and after many more (goal: flat);
//   - the same soak recording a WebP animation (half as many frames): memory may grow by the
//     encoded frames the file ends up holding, and no more.
//
// Usage: tarnvik_live_bench [--frames N] [--soak N]
//   --frames N  frames per depth for black and white; 256 and 4096 colours take N / 5 and N / 8,
//               at least 3 (default 30)
//   --soak N    frames of the soak (default 1000)

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bare_read_loop.h"
#include "bench_front_end.h"
#include "bench_phone.h"
#include "recording/live_recording.h"
#include "recording/recording_file.h"
#include "screenshot/live_loop.h"
#include "serial/tat_command.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Every pump of the live view, not only those inside a download.
class LiveBenchFrontEnd : public BenchFrontEnd {
 public:
  using BenchFrontEnd::BenchFrontEnd;
  std::vector<Clock::time_point> allPumps;  // from the first download's start on
  void ProcessMessages() override {
    BenchFrontEnd::ProcessMessages();
    if (live_) allPumps.push_back(Clock::now());
  }
  void SetProgressVisible(bool visible) override {
    BenchFrontEnd::SetProgressVisible(visible);
    if (visible && !live_) allPumps.push_back(Clock::now());  // the first download's start
    live_ = live_ || visible;
  }
  void Restart() {
    allPumps.clear();
    live_ = false;
  }

 private:
  bool live_ = false;
};

struct Depth {
  const char* name;
  phone::ColorDepth depth;
  int colorIndex;
  int dumpSize;
  int frames;
};

struct LiveFigures {
  bool ok = false;
  double period = 0;      // median between frames
  double longestGap = 0;  // between pumps, from the first frame's start to the last's end
  int incomplete = 0;     // frames that did not arrive whole (not in the period)
};

LiveFigures LiveFramePeriod(TCommPort& port, LiveBenchFrontEnd& ui, int frames,
                            const CapturePolicy& policy) {
  std::vector<Clock::time_point> times;
  std::vector<bool> whole;
  Picture picture;
  ui.Restart();
  const LiveResult result =
      LiveLoop(port, ui.Roles(), picture, policy).Run([&](const LiveFrame& frame) {
        times.push_back(frame.time);
        whole.push_back(frame.complete);
        return frame.completeFrames < frames;
      });
  LiveFigures figures;
  figures.ok = result.end == LiveEnd::kStopped;
  figures.incomplete = result.incompleteFrames;
  // The period between two whole frames in a row; a frame that did not arrive whole took
  // retries, which the bare loop does not make.
  std::vector<double> periods;
  for (std::size_t n = 1; n < times.size(); ++n)
    if (whole[n] && whole[n - 1]) periods.push_back(Seconds(times[n] - times[n - 1]));
  figures.period = Median(periods);
  // The pumps of the live view proper: from the first download's start up to the last
  // frame's time (the steps before and after belong to the capture).
  for (std::size_t n = 1; n < ui.allPumps.size(); ++n) {
    if (times.empty() || ui.allPumps[n] > times.back()) break;
    figures.longestGap = std::max(figures.longestGap, Seconds(ui.allPumps[n] - ui.allPumps[n - 1]));
  }
  return figures;
}

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int OpenDescriptors() {
  int count = 0;
  if (DIR* folder = opendir("/proc/self/fd")) {
    while (const dirent* entry = readdir(folder)) count += entry->d_name[0] != '.';
    closedir(folder);
  }
  return count - 1;  // the folder's own descriptor
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// The live view of each depth beside the bare read loop, one table row each. False when a run
// missed replies; `allMet` says whether every row met its goals.
bool MeasureDepths(const std::string& settings, int frames, bool& allMet) {
  const Depth depths[] = {
      {"black and white", phone::ColorDepth::kBlackWhite, 0, 1040, frames},
      {"256 colours", phone::ColorDepth::k256, 1, 8080, std::max(3, frames / 5)},
      {"4096 colours", phone::ColorDepth::k4096, 2, 16160, std::max(3, frames / 8)},
  };
  std::printf(
      "Live view on the virtual phone pacing its line at 115200 baud, the tolerant policy "
      "(medians)\n");
  std::printf("%-16s %6s %9s %9s %9s %8s %8s %8s %10s\n", "depth", "whole", "period", "line",
              "bare", "/line", "/bare", "fps", "pump gap");
  allMet = true;
  std::string notes;
  for (const Depth& d : depths) {
    phone::PhoneOptions options;
    options.depth = d.depth;
    options.animate = true;
    options.pace = true;
    options.keepTrace = false;
    const std::unique_ptr<phone::VirtualPhone> phone = StartBenchPhone(options);
    if (!phone) return false;
    LiveBenchFrontEnd ui;
    TATCommand port(&ui);
    ui.setup.settingsFilePath = settings;
    ui.setup.colorDepthIndex = d.colorIndex;
    port.SetPortSettings(phone->DevicePath(), 19200, 8, "1", "none", kStartupTimeouts);

    const LiveFigures live = LiveFramePeriod(port, ui, d.frames, kTolerantCapture);
    const BareFigures bareFigures = BareFramePeriod(port, ui, d.dumpSize, d.frames);
    const double bare = bareFigures.period;
    phone->Stop();
    if (!live.ok || live.period == 0 || bare == 0) {
      std::fprintf(stderr, "%s: %s missed replies\n", d.name,
                   live.ok ? "the bare read loop" : "the live view");
      return false;
    }
    const double line = Blocks(d.dumpSize) * 45 * 10 / 115200.0;
    const bool met = live.period / line <= 1.05 && live.longestGap < 0.016;
    allMet = allMet && met;
    notes += std::string(d.name) + ": slowest bare block " +
             std::to_string(bareFigures.slowestBlock * 1e3).substr(0, 6) + " ms, " +
             std::to_string(bareFigures.missedReplies) + " bare replies short or late\n";
    std::printf("%-16s %3d/%-2d %7.3f s %7.3f s %7.3f s %8.3f %8.3f %8.2f %7.2f ms  %s\n", d.name,
                d.frames, d.frames + live.incomplete, live.period, line, bare, live.period / line,
                live.period / bare, 1 / live.period, live.longestGap * 1e3, Verdict(met));
  }
  std::printf("goals: period / line <= 1.05, pump gap < 16 ms\n%s\n", notes.c_str());
  return true;
}

// The soaks: many frames on a phone that does not pace, memory and descriptors sampled after
// the first frames and at the end; then the same with a WebP recording, whose memory may grow
// by its encoded frames only (the animation encoder keeps them until the end).
struct SoakFigures {
  int frames = 0;
  int incomplete = 0;
  double seconds = 0;
  long rssEarly = 0, rssLate = 0;
  int fdsEarly = 0, fdsLate = 0;
  long fileKilobytes = 0;
  bool ok = false;
};

// The recording goes into `recordingPath` unless it is empty.
SoakFigures RunSoak(const std::string& settings, int frames, const std::string& recordingPath) {
  SoakFigures figures;
  phone::PhoneOptions options;
  options.depth = phone::ColorDepth::kBlackWhite;
  options.animate = true;
  options.keepTrace = false;
  const std::unique_ptr<phone::VirtualPhone> phone = StartBenchPhone(options);
  if (!phone) return figures;
  std::string error;
  std::unique_ptr<LiveRecording> recording;
  if (!recordingPath.empty()) {
    std::unique_ptr<RecordingSink> sink = OpenRecordingSink(recordingPath, 1, &error);
    if (!sink) {
      std::fprintf(stderr, "no recording: %s\n", error.c_str());
      return figures;
    }
    recording = std::make_unique<LiveRecording>(std::move(sink));
  }
  LiveBenchFrontEnd ui;
  TATCommand port(&ui);
  ui.setup.settingsFilePath = settings;
  ui.setup.colorDepthIndex = 0;
  port.SetPortSettings(phone->DevicePath(), 19200, 8, "1", "none", kStartupTimeouts);
  constexpr int kWarmUp = 10;
  Picture picture;
  const Clock::time_point start = Clock::now();
  bool recorded = true;
  const LiveResult soak =
      LiveLoop(port, ui.Roles(), picture, kTolerantCapture).Run([&](const LiveFrame& frame) {
        ui.allPumps.clear();  // the pumps are the benchmark's, not the loop's
        if (recording && !recording->Add(frame).Ok()) recorded = false;
        if (frame.completeFrames == kWarmUp) {
          figures.rssEarly = ResidentKilobytes();
          figures.fdsEarly = OpenDescriptors();
        }
        figures.rssLate = ResidentKilobytes();
        figures.fdsLate = OpenDescriptors();
        return recorded && frame.completeFrames + frame.incompleteFrames < frames;
      });
  figures.seconds = Seconds(Clock::now() - start);
  phone->Stop();
  if (recording) {
    recorded = recorded && recording->Finish().Ok();
    std::error_code ignored;
    figures.fileKilobytes =
        static_cast<long>(std::filesystem::file_size(recordingPath, ignored) / 1024);
  }
  figures.frames = soak.completeFrames + soak.incompleteFrames;
  figures.incomplete = soak.incompleteFrames;
  figures.ok = recorded && figures.frames == frames;
  return figures;
}

bool PrintSoak(const char* title, const SoakFigures& f, long allowedKilobytes) {
  const bool flat = f.ok && f.rssLate - f.rssEarly <= allowedKilobytes && f.fdsLate == f.fdsEarly;
  std::printf("%s: %d black-and-white frames on an unpaced phone in %.1f s (%d incomplete)\n",
              title, f.frames, f.seconds, f.incomplete);
  std::printf("%-28s %10s %10s %10s\n", "", "frame 10", "last", "growth");
  std::printf("%-28s %7ld kB %7ld kB %7ld kB\n", "resident memory", f.rssEarly, f.rssLate,
              f.rssLate - f.rssEarly);
  std::printf("%-28s %10d %10d %10d   %s (goal: flat, memory within %ld kB)\n", "open descriptors",
              f.fdsEarly, f.fdsLate, f.fdsLate - f.fdsEarly, Verdict(flat), allowedKilobytes);
  return flat;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 30;
  int soakFrames = 1000;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      frames = std::max(3, std::atoi(argv[++i]));
    } else if (arg == "--soak" && i + 1 < argc) {
      soakFrames = std::max(20, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--soak N]\n", argv[0]);
      return 2;
    }
  }

  ScratchFolder folder;
  if (folder.path.empty()) {
    std::fprintf(stderr, "cannot make a temporary folder\n");
    return 1;
  }
  const std::string settings = (folder.path / "tarnvik.INI").string();
  std::ofstream(settings) << "[Display Typ]\n12=2\n21=256\n22=4096\n";

  bool allMet = true;
  if (!MeasureDepths(settings, frames, allMet)) return 1;

  const bool flat = PrintSoak("Soak", RunSoak(settings, soakFrames, {}), 256);
  const std::string recordingPath = (folder.path / "tarnvik-live-bench-recording.webp").string();
  const SoakFigures recordingSoak = RunSoak(settings, std::max(20, soakFrames / 2), recordingPath);
  std::filesystem::remove(recordingPath);
  std::printf("\n");
  const bool recordingFlat =
      PrintSoak("Recording soak (WebP)", recordingSoak, recordingSoak.fileKilobytes + 256);
  std::printf("%-28s %10s %10s %7ld kB   (the encoded frames, as the file holds them)\n",
              "recording file", "", "", recordingSoak.fileKilobytes);
  return allMet && flat && recordingFlat ? 0 : 3;
}
