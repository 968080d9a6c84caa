// The capture benchmark: full 4096-colour captures against the virtual phone, which paces its
// line (every byte takes its 10 bit times, 115200 baud once the capture has switched to high
// speed). Each round runs the capture, then a bare read loop of the same 522 requests on the
// same phone; the figures compare, side by side:
//   - the download's time with the line-time bound (522 blocks x 45 bytes x 10 bits / 115200)
//     and with the bare read loop (goal: within 5 %);
//   - the decode work of the incremental painter with a full decode pass after every block, on
//     the dump the capture brought (goal: at most 1/20);
//   - the longest gap between two event pumps during the download (goal: 16 ms at most).
// With --late N, the phone answers every N-th reply --late-ms late (default 160) and the bare
// read loop runs on a second phone that answers everything in time: the download is compared
// with that loop plus the lateness of the late replies that fell in it (goal: within 10 %).
//
// Usage: tarnvik_capture_bench [--rounds N] [--late N [--late-ms MS]]   (3 rounds; medians)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_front_end.h"
#include "bench_phone.h"
#include "bfb/bfb_mode.h"
#include "bfb/display_services.h"
#include "bfb/hex_frame.h"
#include "bfb/setup_line_settings.h"
#include "screenshot/capture_workflow.h"
#include "screenshot/memory_read_frame.h"
#include "screenshot/pixel_format.h"
#include "screenshot/screen_painter.h"
#include "serial/tat_command.h"
#include "work_meter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDumpSize = 16160;
constexpr int kBlocks = kDumpSize / 31 + 1;  // 522
constexpr double kLineTimeBound = kBlocks * 45 * 10 / 115200.0;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The same requests as the download, with nothing else: no dump text, no painting, no pumps.
// The phone is brought into BFB mode at high speed first and sent back afterwards.
// `seconds` is the whole loop; `longestBlock` its slowest single request and reply, which is
// how long the line alone keeps a caller from pumping events.
bool BareReadLoop(TCommPort& port, BenchFrontEnd& ui, double& seconds, double& longestBlock) {
  if (!EnterBfbMode(port, ui.setup, ui) || !SwitchToHighSpeed(port, ui.setup, ui)) return false;
  const std::uint32_t start = QueryDisplayBufferAddress(port);
  std::vector<std::string> frames;
  for (int n = 0; n < kBlocks; ++n) frames.push_back(MemoryReadFrame(start + 31u * n));
  char reply[kReplySize];
  bool complete = true;
  const Clock::time_point begin = Clock::now();
  Clock::time_point blockStart = begin;
  longestBlock = 0;
  for (const std::string& frame : frames) {
    SendHexFrame(port, frame);
    complete = port.ReadBytes(reply, kReplySize) == kReplySize && complete;
    const Clock::time_point blockEnd = Clock::now();
    longestBlock = std::max(longestBlock, Seconds(blockEnd - blockStart));
    blockStart = blockEnd;
  }
  seconds = Seconds(Clock::now() - begin);
  LeaveBfbMode(port);
  ApplySetupPageLineSettings(port, ui.setup, 19200);
  port.ClosePort();
  return complete;
}

struct DecodeComparison {
  Work incremental;
  Work fullPasses;
  bool samePicture = false;
};

// The passes of a download replayed on its dump text: one after every block and one at the
// end, by the incremental painter and by a full decode each time. The less work of a few
// repetitions counts, to keep other load on the machine out of it.
DecodeComparison CompareDecodeWork(const std::string& dumpText) {
  std::vector<std::size_t> lengths;
  for (int n = 1; n <= kBlocks; ++n) lengths.push_back(static_cast<std::size_t>(n) * 62);
  lengths.push_back(dumpText.size());
  const std::string_view text(dumpText);

  DecodeComparison result;
  Picture incremental;
  Picture full;
  for (int repetition = 0; repetition < 5; ++repetition) {
    const Work a = MeasureWork([&] {
      ScreenPainter painter(*ColorDepthForColours(4096));
      for (const std::size_t length : lengths)
        painter.Paint(text.substr(0, length), incremental, false);
    });
    const Work b = MeasureWork([&] {
      for (const std::size_t length : lengths)
        PaintDumpText(PixelFormat::kColor4096, text.substr(0, length), full, false);
    });
    if (repetition == 0 || a.cpuSeconds < result.incremental.cpuSeconds) result.incremental = a;
    if (repetition == 0 || b.cpuSeconds < result.fullPasses.cpuSeconds) result.fullPasses = b;
  }
  result.samePicture = incremental == full;
  return result;
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// Late replies asked for on the command line: every N-th reply (0: none) held back by ms.
struct LateReplies {
  unsigned every = 0;
  int ms = 160;
};

// A phone on its own port, as the window leaves the port after start-up: 19200 baud, reads
// that return at once.
struct PhoneOnPort {
  std::unique_ptr<phone::VirtualPhone> phone;
  BenchFrontEnd ui;
  TATCommand port{&ui};

  bool Start(const phone::PhoneOptions& options, const std::string& settings) {
    phone = StartBenchPhone(options);
    if (!phone) return false;
    ui.setup.settingsFilePath = settings;
    port.SetPortSettings(phone->DevicePath(), 19200, 8, "1", "none", kStartupTimeouts);
    return true;
  }
};

// Each round's figures: a capture's download beside the bare read loop (on a phone that
// answers everything in time).
struct Rounds {
  std::vector<double> downloads, bareLoops, gaps, bareBlocks, lateness;
  std::string dumpText;  // the last download's dump
};

bool MeasureRounds(PhoneOnPort& captured, PhoneOnPort& bare, const LateReplies& late, int rounds,
                   Picture& picture, Rounds& measured) {
  TATCommand& port = captured.port;
  BenchFrontEnd& ui = captured.ui;
  for (int round = 0; round < rounds; ++round) {
    bool complete = false;
    const CaptureOutcome outcome = CaptureWorkflow(port, ui.Roles(), picture)
                                       .Run([&](int, const DownloadResult& result) {
                                         measured.dumpText = result.dumpText;
                                         complete = result.Complete();
                                         return false;
                                       })
                                       .outcome;
    if (outcome != CaptureOutcome::kComplete || !complete) {
      std::fprintf(stderr, "round %d: the capture did not bring the whole dump\n", round + 1);
      return false;
    }
    measured.downloads.push_back(Seconds(ui.downloadEnd - ui.downloadStart));
    measured.gaps.push_back(Seconds(ui.LongestPumpGap()));
    // The download's replies are the phone's last kBlocks (the leave frame gets none): the
    // late ones among them are the multiples of late.every.
    if (late.every != 0) {
      const unsigned last = captured.phone->BfbReplies();
      const unsigned before = last - kBlocks;
      measured.lateness.push_back((last / late.every - before / late.every) * late.ms / 1000.0);
    }

    double bareSeconds = 0;
    double bareBlock = 0;
    if (!BareReadLoop(bare.port, bare.ui, bareSeconds, bareBlock)) {
      std::fprintf(stderr, "round %d: the bare read loop did not read every block\n", round + 1);
      return false;
    }
    measured.bareLoops.push_back(bareSeconds);
    measured.bareBlocks.push_back(bareBlock);
  }
  return true;
}

void PrintFigures(const Rounds& measured, const LateReplies& late, int rounds, bool pictureRight,
                  const DecodeComparison& decode) {
  const double download = Median(measured.downloads);
  const double bareLoop = Median(measured.bareLoops);
  const double longestGap = *std::max_element(measured.gaps.begin(), measured.gaps.end());
  const double longestBareBlock =
      *std::max_element(measured.bareBlocks.begin(), measured.bareBlocks.end());
  const double cpuRatio = decode.incremental.cpuSeconds / decode.fullPasses.cpuSeconds;

  std::printf(
      "Capture of 4096 colours: %d bytes in %d blocks, virtual phone pacing its line, "
      "%d round(s), medians\n",
      kDumpSize, kBlocks, rounds);
  std::printf("picture as the phone shows it: %s; incremental and full passes alike: %s\n",
              pictureRight ? "yes" : "NO", decode.samePicture ? "yes" : "NO");
  std::printf("%-36s %12s %12s %9s   %s\n", "", "measured", "compared to", "ratio", "goal");
  std::printf("%-36s %10.3f s %10.3f s %9.3f\n", "download / line-time bound", download,
              kLineTimeBound, download / kLineTimeBound);
  if (late.every == 0) {
    std::printf("%-36s %10.3f s %10.3f s %9.3f   <= 1.05 %s\n", "download / bare read loop",
                download, bareLoop, download / bareLoop, Verdict(download / bareLoop <= 1.05));
  } else {
    const double bound = bareLoop + Median(measured.lateness);
    std::printf("one reply in %u late by %d ms: %.2f s of lateness in a download (median)\n",
                late.every, late.ms, Median(measured.lateness));
    std::printf("%-36s %10.3f s %10.3f s %9.3f   <= 1.10 %s\n", "download / (bare loop + late)",
                download, bound, download / bound, Verdict(download / bound <= 1.10));
  }
  std::printf("%-36s %9.2f ms %9.2f ms %9.4f   <= 0.05 %s (1/%.0f)\n",
              "decode CPU: incremental / full", decode.incremental.cpuSeconds * 1e3,
              decode.fullPasses.cpuSeconds * 1e3, cpuRatio, Verdict(cpuRatio <= 0.05),
              1 / cpuRatio);
  if (decode.incremental.instructions && decode.fullPasses.instructions) {
    const double ratio = static_cast<double>(*decode.incremental.instructions) /
                         static_cast<double>(*decode.fullPasses.instructions);
    std::printf("%-36s %11.2fM %11.2fM %9.4f   <= 0.05 %s (1/%.0f)\n",
                "decode instructions: incr. / full", *decode.incremental.instructions / 1e6,
                *decode.fullPasses.instructions / 1e6, ratio, Verdict(ratio <= 0.05), 1 / ratio);
  } else {
    std::printf("%-36s %12s\n", "decode instructions", "(no counter on this machine)");
  }
  // Beside it, the slowest block of the bare loop: a gap no longer than that is the line's (or
  // the machine's scheduling), not time the download spends between pumps.
  std::printf("%-36s %9.2f ms %9.2f ms %9.3f   <= 16 ms %s\n",
              "longest pump gap / slowest bare block", longestGap * 1e3, longestBareBlock * 1e3,
              longestGap / longestBareBlock, Verdict(longestGap <= 0.016));
  std::printf("%-36s %9.2f ms (median over rounds of each round's longest gap)\n", "",
              Median(measured.gaps) * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  LateReplies late;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--late" && i + 1 < argc) {
      late.every = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else if (arg == "--late-ms" && i + 1 < argc) {
      late.ms = std::max(0, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--rounds N] [--late N [--late-ms MS]]\n", argv[0]);
      return 2;
    }
  }

  ScratchFolder folder;
  if (folder.path.empty()) {
    std::fprintf(stderr, "cannot make a temporary folder\n");
    return 1;
  }
  const std::string settings = (folder.path / "tarnvik.INI").string();
  std::ofstream(settings) << "[Display Typ]\n22=4096\n";

  phone::PhoneOptions options;
  options.depth = phone::ColorDepth::k4096;
  options.pace = true;
  // The bare loop's phone answers every reply in time (a late one would cut its read short).
  PhoneOnPort inTime;
  if (!inTime.Start(options, settings)) return 1;
  options.faults.lateEvery = late.every;
  options.faults.lateMs = late.ms;
  PhoneOnPort lateOne;
  if (late.every != 0 && !lateOne.Start(options, settings)) return 1;
  PhoneOnPort& captured = late.every != 0 ? lateOne : inTime;

  Rounds measured;
  Picture picture;
  if (!MeasureRounds(captured, inTime, late, rounds, picture, measured)) return 1;
  captured.phone->Stop();

  PrintFigures(measured, late, rounds, picture == captured.phone->ShownPicture(),
               CompareDecodeWork(measured.dumpText));
  std::printf("messages shown: %d\n", captured.ui.messagesShown);
  return 0;
}
