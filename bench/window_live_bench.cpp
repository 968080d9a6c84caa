// The window's live view benchmark: the main window and its phone screen window on the
// offscreen platform, their live view (as "Live" starts it) against the animated virtual phone
// pacing its line (115200 baud once BFB mode is at high speed), in each colour depth. Side by
// side in one run: the window's frame period (median between two frames) and the bare read loop
// of the same requests on the same phone; goal: at most 1.05 x the bare loop. The frames are
// seen where the user sees them, in the phone screen window's status line, on every turn of
// the event loop the live view runs.
//
// Usage: tarnvik_window_live_bench [--frames N] [--zoom Z]
//   --frames N  frames for black and white; 256 and 4096 colours take N / 5 and N / 8, at
//               least 3 (default 30), each after a first frame that is not counted
//   --zoom Z    the phone screen window's zoom, 1 to 8 (default 4)

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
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
#include "serial/tat_command.h"
#include "shell/phone_screen_window.h"
#include "shell/tform1.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Depth {
  const char* name;
  phone::ColorDepth depth;
  int colorIndex;
  int dumpSize;
  int frames;
};

struct WindowFigures {
  double period = 0;  // median between two frames seen in the status line
  int frames = 0;     // frames seen, the first included
};

// The window's live view of `frames` frames after the first; the status line read on every turn
// of the event loop.
WindowFigures WindowFramePeriod(const std::string& device, const std::string& settings, int frames,
                                int zoom) {
  TATCommand port;
  TForm1 window(port, settings,
                [&device](std::vector<std::string>& list) { list = {device + ": virtual phone"}; });
  window.show();
  window.SetPhoneScreenZoom(zoom);
  window.ShowPhoneScreen();
  PhoneScreenWindow& screen = *window.PhoneScreen();

  const QRegularExpression framesSoFar(QStringLiteral("^live: (\\d+) frame"));
  std::vector<Clock::time_point> seen;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const auto match = framesSoFar.match(screen.LiveStatusText->text());
    if (!match.hasMatch()) return;
    const int count = match.captured(1).toInt();
    if (count <= static_cast<int>(seen.size())) return;
    seen.push_back(Clock::now());
    if (count > frames) window.ToggleLiveView();  // asks it to stop
  });
  watch.start(0);
  window.ToggleLiveView();  // runs until stopped
  watch.stop();

  WindowFigures figures;
  figures.frames = static_cast<int>(seen.size());
  std::vector<double> periods;
  for (std::size_t n = 2; n < seen.size(); ++n) periods.push_back(Seconds(seen[n] - seen[n - 1]));
  figures.period = Median(periods);
  window.close();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 30;
  int zoom = 4;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      frames = std::max(3, std::atoi(argv[++i]));
    } else if (arg == "--zoom" && i + 1 < argc) {
      zoom = std::clamp(std::atoi(argv[++i]), 1, 8);
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--zoom Z]\n", argv[0]);
      return 2;
    }
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);

  std::string folder = (std::filesystem::temp_directory_path() / "tarnvik-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "cannot make a temporary folder\n");
    return 1;
  }
  struct RemoveOnExit {
    std::string path;
    ~RemoveOnExit() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } removeFolder{folder};

  const Depth depths[] = {
      {"black and white", phone::ColorDepth::kBlackWhite, 0, 1040, frames},
      {"256 colours", phone::ColorDepth::k256, 1, 8080, std::max(3, frames / 5)},
      {"4096 colours", phone::ColorDepth::k4096, 2, 16160, std::max(3, frames / 8)},
  };
  std::printf(
      "The window's live view (offscreen, phone screen window at %dx) on the virtual phone "
      "pacing its line at 115200 baud (medians)\n",
      zoom);
  std::printf("%-16s %6s %9s %9s %9s %8s %8s %8s\n", "depth", "frames", "window", "bare", "line",
              "/bare", "/line", "fps");
  bool allMet = true;
  for (const Depth& d : depths) {
    phone::PhoneOptions options;
    options.depth = d.depth;
    options.animate = true;
    options.pace = true;
    options.keepTrace = false;
    const std::unique_ptr<phone::VirtualPhone> phone = StartBenchPhone(options);
    if (!phone) return 1;
    const std::string settings = folder + "/tarnvik.INI";
    std::ofstream(settings) << "[Application]\nFirstStart=0\n[Environment]\nTrayIcon=0\n"
                            << "lastColors=" << d.colorIndex
                            << "\n[Display Typ]\n12=2\n21=256\n22=4096\n";

    const WindowFigures window = WindowFramePeriod(phone->DevicePath(), settings, d.frames, zoom);

    BenchFrontEnd ui;
    TATCommand port(&ui);
    ui.setup.settingsFilePath = settings;
    ui.setup.colorDepthIndex = d.colorIndex;
    port.SetPortSettings(phone->DevicePath(), 19200, 8, "1", "none", kStartupTimeouts);
    const BareFigures bare = BareFramePeriod(port, ui, d.dumpSize, d.frames);
    phone->Stop();
    if (window.period == 0 || bare.period == 0) {
      std::fprintf(stderr, "%s: %s\n", d.name,
                   window.period == 0 ? "the window's live view gave no frames"
                                      : "the bare read loop missed replies");
      return 1;
    }
    const double line = Blocks(d.dumpSize) * 45 * 10 / 115200.0;
    const bool met = window.period / bare.period <= 1.05;
    allMet = allMet && met;
    std::printf("%-16s %6d %7.3f s %7.3f s %7.3f s %8.3f %8.3f %8.2f  %s\n", d.name,
                window.frames - 1, window.period, bare.period, line, window.period / bare.period,
                window.period / line, 1 / window.period, met ? "met" : "MISSED");
  }
  std::printf("goal: window / bare <= 1.05\n");
  return allMet ? 0 : 1;
}
