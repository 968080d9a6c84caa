// tarnvik_soak [captures [seed]]: the window's "download the screen", again and again in one
// process, against tarnvik-phone with a fault drawn at random for each capture (a new phone
// each time, under the same port name, so every capture also unplugs and plugs in the cable).
// Every capture must end in a defined outcome: it returns within its time bound, leaves the
// port closed and the link shown inactive, its log ends with one of the capture's end lines,
// and a capture without a fault shows exactly the phone's display. After each capture the
// window process's open file descriptors and resident memory are sampled; both must stay flat
// once the first captures have warmed up Qt's caches.
//
// Prints one line per capture and a summary; exits 0 when every outcome was defined and the
// descriptors and memory stayed flat, 1 otherwise. Run by scripts/soak.

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bfb/hex_frame.h"
#include "modal_box_recorder.h"
#include "phone_program.h"
#include "platform/serial_device.h"
#include "scratch_folder.h"
#include "screenshot/color_depth.h"
#include "screenshot/pixel_format.h"
#include "serial/tat_command.h"
#include "shell/tform1.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Fault {
  const char* name;
  std::vector<std::string> options;  // tarnvik-phone options; "none" runs no phone at all
  bool expectPicture = false;        // the capture must show the display exactly
};

// Drawn with these weights: half of the captures without a fault.
const std::vector<std::pair<Fault, int>> kFaults = {
    {{"none", {}, true}, 50},
    {{"short 7", {"--short", "7"}}, 5},
    {{"late 9", {"--late", "9"}}, 5},
    {{"double 9", {"--double", "9"}}, 5},
    {{"stray 9", {"--stray", "9"}}, 5},
    {{"garble 9", {"--garble", "9"}}, 4},
    {{"garble 1", {"--garble", "1"}}, 2},
    {{"unpatched", {"--unpatched"}}, 4},
    {{"refuse-bfb", {"--refuse-bfb"}}, 2},
    {{"echo-off", {"--echo-off"}}, 3},
    {{"silence-after 5", {"--silence-after", "5"}}, 4},
    {{"hang-up-after 8", {"--hang-up-after", "8"}}, 5},
    {{"no phone", {"none"}}, 2},
    {{"busy", {"busy"}}, 2},
    {{"at-baud 9600", {"--at-baud", "9600"}}, 2},
};

// The lines a capture's log may end with.
const std::set<std::string> kEndLines = {"Baudrate restored.", "BFB mode closed",
                                         "Error closing BFB mode.", "connection lost",
                                         "Error getting mobile in BFB mode. Check Baudrate."};

int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count - 1;  // the directory listing's own
}

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string LastLogLine(TForm1& window) {
  const QStringList lines = window.txtLog->toPlainText().split('\n', Qt::SkipEmptyParts);
  return lines.isEmpty() ? std::string() : lines.back().toStdString();
}

Picture PictureOfDump(const std::string& dumpFile, PixelFormat format) {
  std::ifstream in(dumpFile, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Picture picture;
  PaintDumpText(format, BytesToHex(bytes), picture, false);
  return picture;
}

// Least-squares slope of `values` over their index.
double Slope(const std::vector<double>& values) {
  const double n = static_cast<double>(values.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double x = static_cast<double>(i);
    sx += x;
    sy += values[i];
    sxx += x * x;
    sxy += x * values[i];
  }
  const double d = n * sxx - sx * sx;
  return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  const int captures = argc > 1 ? std::atoi(argv[1]) : 200;
  const unsigned seed =
      argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
  std::mt19937 random(seed);
  std::printf("soak: %d captures, seed %u\n", captures, seed);

  const testing_support::ScratchFolder folder("tarnvik-soak");
  if (folder.Path().empty()) return 1;
  const std::string link = folder / "ttyPHONE";
  const std::string dump = folder / "display.bin";
  const std::string settings = folder / "tarnvik.INI";
  {
    std::ofstream file(settings, std::ios::binary);
    file << "[Application]\r\nFirstStart=0\r\n[Environment]\r\nTrayIcon=0\r\n"
         << "[Display Typ]\r\n";
    for (const ColorDepth& row : ColorDepths())
      file << row.displayType << '=' << row.colours << "\r\n";
  }

  ModalBoxRecorder boxes;
  TATCommand port;
  TForm1 window(port, settings,
                [&](std::vector<std::string>& list) { list.push_back(link + ": virtual phone"); });
  window.show();

  std::vector<int> weights;
  for (const auto& [fault, weight] : kFaults) weights.push_back(weight);
  std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
  std::uniform_int_distribution<int> depthOf(0, static_cast<int>(ColorDepths().size()) - 1);

  int undefined = 0;
  std::vector<double> fds, rss;
  std::map<std::string, int> outcomes;
  for (int i = 0; i < captures; ++i) {
    const Fault& fault = kFaults[pick(random)].first;
    const ColorDepth& depth = ColorDepths()[static_cast<std::size_t>(depthOf(random))];
    window.cmbColors->setCurrentIndex(depth.entry);
    const int blocks = (depth.dumpSize + 30) / 31;  // whole blocks of 31 bytes

    testing_support::PhoneProgram phone;
    std::unique_ptr<platform::SerialDevice> holder;
    const bool noPhone = fault.options.size() == 1 && fault.options[0] == "none";
    const bool busy = fault.options.size() == 1 && fault.options[0] == "busy";
    if (!noPhone) {
      std::vector<std::string> options = {
          "--no-announce", "--depth", std::string(depth.word), "--link", link, "--dump", dump};
      if (!busy) options.insert(options.end(), fault.options.begin(), fault.options.end());
      std::string error;
      if (!phone.Start(TARNVIK_PHONE_PATH, options, &error)) {
        std::printf("capture %d: the phone did not start: %s\n", i, error.c_str());
        return 1;
      }
      if (busy) {
        platform::SerialError openError;
        holder = platform::SerialDevice::Open(link, &openError);
      }
    }

    boxes.Clear();
    const auto start = Clock::now();
    QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    holder.reset();

    // Defined: within its bound, back in the inactive state, ended by one of its end lines,
    // and without a fault the very picture of the display.
    const std::string last = LastLogLine(window);
    const double bound = 9.0 + 0.11 * blocks;
    std::string problem;
    if (seconds > bound) problem = "took longer than its bound";
    if (port.IsOpen()) problem = "left the port open";
    if (window.lblLinkActive->text() != QStringLiteral("connection not active"))
      problem = "left the link shown active";
    if (!kEndLines.count(last)) problem = "ended with \"" + last + "\"";
    if (fault.expectPicture && !(window.Image2Picture() == PictureOfDump(dump, depth.format)))
      problem = "shows another picture than the display";
    if (!problem.empty()) ++undefined;
    phone.Stop();

    const int openFds = OpenDescriptors();
    const long residentKb = ResidentKilobytes();
    fds.push_back(openFds);
    rss.push_back(static_cast<double>(residentKb));
    ++outcomes[last];
    std::printf("%3d %-16s %-4s %5.1f s  fds %3d  rss %6ld KB  %zu boxes  %s%s\n", i, fault.name,
                std::string(depth.word).c_str(), seconds, openFds, residentKb, boxes.Boxes().size(),
                last.c_str(), problem.empty() ? "" : ("  UNDEFINED: " + problem).c_str());
    std::fflush(stdout);
  }

  // Flat: after a warm-up of a tenth of the run, the descriptors never rise above their count
  // then, and memory grows by less than 2 MB over the rest of the run (least-squares trend).
  const std::size_t warm = fds.size() / 10;
  bool fdsFlat = true;
  for (std::size_t i = warm; i < fds.size(); ++i) fdsFlat = fdsFlat && fds[i] <= fds[warm];
  const std::vector<double> tail(rss.begin() + static_cast<long>(warm), rss.end());
  const double growthKb = Slope(tail) * static_cast<double>(tail.size());
  const bool rssFlat = growthKb < 2048;
  std::printf("\noutcomes:\n");
  for (const auto& [line, count] : outcomes) std::printf("  %4d  %s\n", count, line.c_str());
  std::printf("undefined outcomes: %d of %d\n", undefined, captures);
  std::printf("open descriptors: %.0f after warm-up, %.0f at the end, at most %.0f: %s\n",
              fds[warm], fds.back(), *std::max_element(fds.begin(), fds.end()),
              fdsFlat ? "flat" : "GROWING");
  std::printf(
      "resident memory: %.0f KB after warm-up, %.0f KB at the end, trend %+.0f KB over "
      "the run: %s\n",
      tail.front(), tail.back(), growthKb, rssFlat ? "flat" : "GROWING");
  return undefined == 0 && fdsFlat && rssFlat ? 0 : 1;
}
