// The fault matrix of tarnvik-cli: every fault of the phone and of the port, run through the
// real programs (tarnvik-cli against tarnvik-phone or a bare line). For each fault:
//   - the exit status and the log lines and messages on standard error, in order, and the last
//     line, which names why a capture failed;
//   - the time it took, against a bound: the capture's own waits (five attempts of at most
//     about a second each, 100 ms a block read) with room for a loaded machine; a run past
//     kHangGuard counts as hung;
//   - afterwards the port is free (another program can open and lock it) and, where the phone
//     is still there, it answers AT commands again (it was put back in AT mode);
//   - the command line's settings file and its folder are unchanged.
// The CLI runs as a copy beside its own settings file in a fresh folder. When
// TARNVIK_FAULT_TABLE names a file, every case appends its row of the results table to it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bfb/hex_frame.h"
#include "child_program.h"
#include "phone_program.h"
#include "picture_checks.h"
#include "platform/serial_device.h"
#include "pty_pair.h"
#include "scratch_folder.h"
#include "screenshot/bmp_file.h"
#include "screenshot/color_depth.h"
#include "screenshot/picture.h"
#include "screenshot/pixel_format.h"
#include "trace_entry.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr milliseconds kHangGuard{60000};
constexpr milliseconds kReadyGuard{30000};

// What stands at the far end of the port.
enum class Line {
  kPhone,      // tarnvik-phone with the case's options
  kSilent,     // a pseudo-terminal nobody answers on: no phone
  kBusy,       // a phone, its device held open and locked by another program
  kNoAccess,   // a phone whose device the user may not open
  kMissing,    // a device name that does not exist
  kUnplugged,  // a phone pulled between two captures of one run, then plugged in again
};

enum class After {
  kPhoneAnswers,  // the phone answers "info" at --baud `infoBaud`
  kPortFree,      // the device can be opened and locked; the phone cannot be asked
  kPhoneGone,     // the phone hung up and ended: its device is gone
  kNothing,       // there never was a device
};

struct MatrixCase {
  const char* name;
  const char* fault;  // the row's text in the results table
  Line line;
  std::vector<std::string> phoneOptions;
  std::vector<std::string> command;  // after the program name; {port}, {file} are filled in
  int status;
  std::vector<std::string> lines;  // lines of standard error, in this order ({port})
  std::string lastLine;            // how the last line starts ({port}, {file})
  double boundSeconds;
  After after;
  const char* infoBaud = "115200";
  bool pictureWritten = false;
  std::string output;       // the whole standard output, when it matters
  int signal = 0;           // sent once the download has begun
  std::string outputStart;  // how standard output starts, when it holds a picture
  // With --trace {folder}/wire.trace: every line of it reads back as the phone's trace lines
  // do, and this many memory-read frames were sent (-1: no trace).
  int tracedMemoryReads = -1;
  // The picture written is the phone's display buffer, pixel for pixel.
  bool exactPicture = false;
};

void PrintTo(const MatrixCase& c, std::ostream* out) { *out << c.name; }

const std::vector<std::string> kCapture = {"capture", "--port", "{port}", "--output", "{file}"};
const std::vector<std::string> kNoBfbLines = {"Try #0", "Try #1", "Try #2",
                                              "switching to old phone mode.",
                                              "Error getting mobile in BFB mode. Check Baudrate."};
const std::string kNoBfbLast =
    "tarnvik-cli: capture failed: Error getting mobile in BFB mode. Check Baudrate.";
const std::string kFailed = "tarnvik-cli: capture failed: ";
const std::vector<std::string> kLeftAndRestored = {"downloading screen, please wait... ",
                                                   "BFB mode closed", "Baudrate restored."};

std::vector<std::string> Then(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// The case's text with {port}, {file} and {folder} (the file's folder) filled in.
std::string Filled(std::string text, const std::string& port, const std::string& file) {
  const std::string folder = fs::path(file).parent_path().string();
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"{port}", port},
                                   std::pair<std::string, std::string>{"{file}", file},
                                   std::pair<std::string, std::string>{"{folder}", folder}}) {
    for (std::size_t at; (at = text.find(key)) != std::string::npos;)
      text.replace(at, key.size(), value);
  }
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether `expected` appear among `lines` in this order (other lines may stand between them).
std::optional<std::string> MissingInOrder(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& expected) {
  std::size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    if (at == lines.size()) return want;
    ++at;
  }
  return std::nullopt;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The CLI's folder as it stands: every file's name, size, time of change and content.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat st {};
    stat(entry.path().c_str(), &st);
    std::string state = std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                        std::to_string(st.st_mtim.tv_nsec);
    if (entry.path().extension() == ".INI") state += "\n" + ReadFile(entry.path());
    files[entry.path().filename().string()] = state;
  }
  return files;
}

// True when another program could open and lock the device now.
bool PortFree(const std::string& device) {
  platform::SerialError error;
  return platform::SerialDevice::Open(device, &error) != nullptr;
}

class FaultMatrix : public ::testing::TestWithParam<MatrixCase> {
 protected:
  static void SetUpTestSuite() {
    scratch_ = std::make_unique<testing_support::ScratchFolder>("tarnvik-matrix");
    ASSERT_FALSE(scratch_->Path().empty());
    root_ = scratch_->Path();
    // Open to everyone: the case without access runs the CLI as another user.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    bin_ = root_ / "bin";
    fs::create_directory(bin_);
    fs::copy_file(TARNVIK_CLI_PATH, bin_ / "tarnvik-cli");
    std::ofstream(bin_ / "tarnvik.INI", std::ios::binary)
        << "; display types of the phones in use\r\n[Display Typ]\r\n12=2\r\n21=256\r\n22=4096\r\n";
  }
  static void TearDownTestSuite() { scratch_.reset(); }

  void SetUp() override {
    folder_ = root_ / GetParam().name;
    fs::create_directory(folder_);
    fs::permissions(folder_, fs::perms::all);  // the other user writes its picture here
  }

  std::unique_ptr<testing_support::PhoneProgram> StartPhone(std::vector<std::string> options) {
    options.insert(options.begin(), {"--no-announce", "--depth", "bw"});
    auto phone = std::make_unique<testing_support::PhoneProgram>();
    std::string error;
    if (!phone->Start(TARNVIK_PHONE_PATH, options, &error)) {
      ADD_FAILURE() << "the phone did not start: " << error;
      return nullptr;
    }
    return phone;
  }

  // Where a phone started for an exact picture writes its display buffer.
  std::string PhoneDumpPath() const { return (folder_ / "phone.dump").string(); }

  std::vector<std::string> Cli(const std::vector<std::string>& command, const std::string& port,
                               const std::string& file) const {
    std::vector<std::string> argv{(bin_ / "tarnvik-cli").string()};
    for (const std::string& a : command) argv.push_back(Filled(a, port, file));
    return argv;
  }

  // A run whose standard output and error land in the case's folder as `name`.out and .err.
  testing_support::ChildProgram Program(const std::string& name) const {
    return testing_support::ChildProgram((folder_ / (name + ".out")).string(),
                                         (folder_ / (name + ".err")).string());
  }

  static inline std::unique_ptr<testing_support::ScratchFolder> scratch_;
  static fs::path root_;
  static fs::path bin_;
  fs::path folder_;
};

fs::path FaultMatrix::root_;
fs::path FaultMatrix::bin_;

void AppendTableRow(const MatrixCase& c, int status, const std::string& lastLine, double seconds,
                    bool portFree, bool settingsKept) {
  const char* table = std::getenv("TARNVIK_FAULT_TABLE");
  if (table == nullptr || *table == '\0') return;
  std::ostringstream row;
  char time[32];
  std::snprintf(time, sizeof time, "%.1f / %.0f", seconds, c.boundSeconds);
  row << "| " << c.fault << " | " << status << " | " << lastLine << " | " << time << " | "
      << (portFree ? "yes" : "NO") << " | " << (settingsKept ? "yes" : "NO") << " |\n";
  std::ofstream(table, std::ios::app) << row.str();
}

TEST_P(FaultMatrix, EndsAsDesigned) {
  const MatrixCase& c = GetParam();
  const std::string file = (folder_ / "shot.bmp").string();
  std::unique_ptr<testing_support::PhoneProgram> phone;
  std::unique_ptr<testing_support::PtyPair> silent;
  std::unique_ptr<platform::SerialDevice> holder;
  std::string port;
  std::vector<std::string> prefix;  // runs the CLI as another user

  switch (c.line) {
    case Line::kPhone:
    case Line::kBusy:
    case Line::kNoAccess: {
      std::vector<std::string> options = c.phoneOptions;
      if (c.exactPicture) options.insert(options.end(), {"--dump", PhoneDumpPath()});
      phone = StartPhone(options);
      ASSERT_TRUE(phone);
      port = phone->DevicePath();
      break;
    }
    case Line::kUnplugged: {
      std::vector<std::string> options = c.phoneOptions;
      port = (folder_ / "ttyPHONE").string();
      options.insert(options.end(), {"--link", port});
      phone = StartPhone(options);
      ASSERT_TRUE(phone);
      break;
    }
    case Line::kSilent:
      silent = std::make_unique<testing_support::PtyPair>();
      port = silent->SlavePath();
      break;
    case Line::kMissing:
      port = (folder_ / "ttyUSB9").string();
      break;
  }
  if (c.line == Line::kBusy) {
    platform::SerialError error;
    holder = platform::SerialDevice::Open(port, &error);
    ASSERT_TRUE(holder) << "the other program could not open the device";
  }
  struct stat device {};
  if (c.line == Line::kNoAccess) {
    ASSERT_EQ(stat(port.c_str(), &device), 0);
    if (geteuid() == 0) {
      // Root opens anything: the CLI runs as nobody, the device stays root's alone.
      ASSERT_EQ(chmod(port.c_str(), 0600), 0);
      prefix = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    } else {
      ASSERT_EQ(chmod(port.c_str(), 0), 0);
    }
  }

  const auto settingsBefore = Snapshot(bin_);
  std::vector<std::string> argv = prefix;
  for (const std::string& a : Cli(c.command, port, file)) argv.push_back(a);
  testing_support::ChildProgram run = Program("capture");
  ASSERT_TRUE(run.Start(argv));

  if (c.line == Line::kUnplugged) {
    // Pulled once the first picture is out, while the CLI waits before the second download.
    const std::string first = "Picture saved: " + (folder_ / "shot-1.bmp").string();
    ASSERT_TRUE(run.WaitForError(first, kReadyGuard)) << run.Errors();
    phone->Stop();
  }
  if (c.signal != 0) {
    ASSERT_TRUE(run.WaitForError("downloading screen, please wait... ", kReadyGuard))
        << run.Errors();
    run.Signal(c.signal);
  }
  const int status = run.Wait(kHangGuard);
  ASSERT_NE(status, -1) << "hung: still running after " << kHangGuard.count() << " ms\n"
                        << run.Errors();
  holder.reset();
  if (c.line == Line::kNoAccess) chmod(port.c_str(), device.st_mode & 07777);

  const std::vector<std::string> errors = Lines(run.Errors());
  const std::string lastLine = errors.empty() ? std::string() : errors.back();
  EXPECT_EQ(status, c.status) << run.Errors();
  std::vector<std::string> expected;
  for (const std::string& line : c.lines) expected.push_back(Filled(line, port, file));
  if (const auto missing = MissingInOrder(errors, expected)) {
    ADD_FAILURE() << "no line \"" << *missing << "\" where expected in:\n" << run.Errors();
  }
  // {settings}: the settings file beside the command line, where its display types come from.
  std::string expectedLast = Filled(c.lastLine, port, file);
  if (const std::size_t at = expectedLast.find("{settings}"); at != std::string::npos)
    expectedLast.replace(at, 10, (bin_ / "tarnvik.INI").string());
  EXPECT_EQ(lastLine.rfind(expectedLast, 0), 0u) << run.Errors();
  if (!c.output.empty()) {
    EXPECT_EQ(run.Output(), c.output);
  }
  EXPECT_EQ(run.Output().rfind(c.outputStart, 0), 0u) << "standard output starts otherwise";
  if (c.line != Line::kUnplugged) {
    EXPECT_EQ(fs::exists(file), c.pictureWritten);
  }
  if (c.exactPicture) {
    const std::string dump = ReadFile(PhoneDumpPath());
    const ColorDepth* depth = DepthOfDumpSize(dump.size());
    ASSERT_NE(depth, nullptr) << "the phone wrote no display buffer";
    Picture expected;
    PaintDumpText(depth->format, BytesToHex(dump), expected, false);
    const std::optional<Picture> written = ReadBmpFile(file);
    ASSERT_TRUE(written) << file;
    EXPECT_TRUE(expected.Pixels() == written->Pixels()) << "the picture is not the phone's";
  }
  if (c.tracedMemoryReads >= 0) {
    int memoryReads = 0;
    int lines = 0;
    std::ifstream trace(folder_ / "wire.trace");
    for (std::string line; std::getline(trace, line); ++lines) {
      const testing_support::TraceEntry entry = testing_support::ParseTraceLine(line);
      EXPECT_TRUE(entry.kind == "TX" || entry.kind == "RX") << line;
      EXPECT_GT(entry.baud, 0u) << line;
      EXPECT_TRUE(!entry.hex.empty() && entry.hex.size() % 2 == 0) << line;
      if (entry.kind == "TX" && entry.hex.rfind("02070502", 0) == 0) ++memoryReads;
    }
    EXPECT_GT(lines, 0);
    EXPECT_EQ(memoryReads, c.tracedMemoryReads);
  }
  EXPECT_LE(run.Seconds(), c.boundSeconds) << "slower than the capture's own waits allow";

  // Afterwards: the port is free, the phone answers again, the settings are as they were.
  bool portFree = true;
  if (c.line == Line::kUnplugged) {
    EXPECT_TRUE(fs::exists(folder_ / "shot-1.bmp"));
    EXPECT_FALSE(fs::exists(folder_ / "shot-2.bmp"));
    // Plugged in again under the same name: the next capture works.
    phone = StartPhone({"--link", port});
    ASSERT_TRUE(phone);
    testing_support::ChildProgram again = Program("again");
    EXPECT_EQ(again.Run(Cli(kCapture, port, file), kHangGuard), 0) << again.Errors();
  }
  switch (c.after) {
    case After::kPhoneAnswers: {
      portFree = PortFree(port);
      testing_support::ChildProgram info = Program("info");
      EXPECT_EQ(
          info.Run(Cli({"info", "--port", "{port}", "--baud", c.infoBaud}, port, file), kHangGuard),
          0)
          << info.Errors();
      EXPECT_EQ(info.Output(), "Typ: SL55\nSW Version: 21\n");
      break;
    }
    case After::kPortFree:
      portFree = PortFree(port);
      break;
    case After::kPhoneGone:
      EXPECT_NE(phone->Wait(milliseconds(5000)), -1) << "the phone did not end after hanging up";
      break;
    case After::kNothing:
      break;
  }
  EXPECT_TRUE(portFree) << "the device is still held";
  const bool settingsKept = Snapshot(bin_) == settingsBefore;
  EXPECT_TRUE(settingsKept) << "the settings file or its folder changed";
  AppendTableRow(c, status, lastLine, run.Seconds(), portFree, settingsKept);
}

// Bounds: five attempts take at most about a second each (ping, pause, the switch command, the
// pause after a failure); a download of 34 blocks at most 100 ms a block; the rest is room for
// a loaded machine and a sanitizer build.
constexpr double kFiveAttempts = 9;
constexpr double kOneCapture = 6;
// A port that cannot be opened or an output that cannot be written: no exchange at all.
constexpr double kFailFast = 2;

MatrixCase Case(const char* name, const char* fault, Line line,
                std::vector<std::string> phoneOptions, std::vector<std::string> command, int status,
                std::vector<std::string> lines, std::string lastLine, double boundSeconds,
                After after) {
  MatrixCase c;
  c.name = name;
  c.fault = fault;
  c.line = line;
  c.phoneOptions = std::move(phoneOptions);
  c.command = std::move(command);
  c.status = status;
  c.lines = std::move(lines);
  c.lastLine = std::move(lastLine);
  c.boundSeconds = boundSeconds;
  c.after = after;
  return c;
}

MatrixCase WithPicture(MatrixCase c) {
  c.pictureWritten = true;
  return c;
}
MatrixCase WithInfoBaud(MatrixCase c, const char* baud) {
  c.infoBaud = baud;
  return c;
}
MatrixCase WithSignal(MatrixCase c, int signal) {
  c.signal = signal;
  return c;
}
MatrixCase WithOutputStart(MatrixCase c, std::string start) {
  c.outputStart = std::move(start);
  return c;
}
MatrixCase WithOutput(MatrixCase c, std::string output) {
  c.output = std::move(output);
  return c;
}
MatrixCase WithExactPicture(MatrixCase c) {
  c.pictureWritten = true;
  c.exactPicture = true;
  return c;
}
MatrixCase WithTrace(MatrixCase c, int memoryReads) {
  c.command.insert(c.command.end(), {"--trace", "{folder}/wire.trace"});
  c.tracedMemoryReads = memoryReads;
  return c;
}

const std::string kStrandedLine = "the phone was still in BFB mode; returning it to AT mode";

std::vector<MatrixCase> Cases() {
  std::vector<MatrixCase> cases = {
      Case("NoPhone", "no phone (a silent line)", Line::kSilent, {}, kCapture, 1, kNoBfbLines,
           kNoBfbLast, kFiveAttempts, After::kPortFree),
      WithInfoBaud(Case("WrongSpeed", "wrong speed (the phone hears only 9600 baud)", Line::kPhone,
                        {"--at-baud", "9600"}, kCapture, 1, kNoBfbLines, kNoBfbLast, kFiveAttempts,
                        After::kPhoneAnswers),
                   "9600"),
      WithPicture(
          Case("EchoOffCapture", "echo off: capture (it sends no AT probe)", Line::kPhone,
               {"--echo-off"}, kCapture, 0,
               Then({"Mobile in BFB mode now.", "display typ: 2 colors."}, kLeftAndRestored),
               "Baudrate restored.", kOneCapture, After::kPortFree)),
      WithOutput(
          Case("EchoOffInfo", "echo off: info", Line::kPhone, {"--echo-off"},
               {"info", "--port", "{port}"}, 1, {},
               "tarnvik-cli: the phone did not answer both queries", kOneCapture, After::kPortFree),
          "Typ: error\nSW Version: error\n"),
      Case("Unpatched", "unpatched (memory reads closed)", Line::kPhone, {"--unpatched"}, kCapture,
           1,
           {"Mobile in BFB mode now.",
            "Open BFB Patch not installed. Please install this patch to continue.",
            "Error: Open BFB Patch not installed.", "Please install this patch to continue.",
            "BFB mode closed"},
           kFailed + "Open BFB Patch not installed. Please install this patch to continue.",
           kOneCapture, After::kPhoneAnswers),
      Case("RefusesBfb", "\"ERROR\" to the BFB switch", Line::kPhone, {"--refuse-bfb"}, kCapture, 1,
           kNoBfbLines, kNoBfbLast, kFiveAttempts, After::kPhoneAnswers),
      Case("GarbledEveryReply", "garbled: every reply", Line::kPhone, {"--garble", "1"}, kCapture,
           1,
           {"Mobile in BFB mode now.",
            "Open BFB Patch not installed. Please install this patch to continue.",
            "BFB mode closed"},
           kFailed + "Open BFB Patch not installed.", kOneCapture, After::kPhoneAnswers),
      // The command line asks a block again (up to 3 times, after a purge) when its reply is
      // short, late, garbled in its header or followed by more.
      WithPicture(Case("GarbledBlock", "garbled: one reply in 9 (its header: asked again)",
                       Line::kPhone, {"--garble", "9"}, kCapture, 0, kLeftAndRestored,
                       "Baudrate restored.", kOneCapture, After::kPhoneAnswers)),
      WithPicture(Case("ShortReplies", "short: one reply in 7 (asked again)", Line::kPhone,
                       {"--short", "7"}, kCapture, 0, kLeftAndRestored, "Baudrate restored.",
                       kOneCapture, After::kPhoneAnswers)),
      // A late reply is waited for and taken: one request per block (the open check and 34).
      WithTrace(WithExactPicture(Case("LateReplies", "late: one reply in 9, by 250 ms (waited for)",
                                      Line::kPhone, {"--late", "9"}, kCapture, 0, kLeftAndRestored,
                                      "Baudrate restored.", kOneCapture, After::kPhoneAnswers)),
                35),
      WithTrace(WithExactPicture(Case(
                    "LateEvery40th", "late: one reply in 40, by 160 ms", Line::kPhone,
                    {"--depth", "4096", "--late", "40", "--late-ms", "160"}, kCapture, 0,
                    kLeftAndRestored, "Baudrate restored.", kOneCapture + 8, After::kPhoneAnswers)),
                523),
      WithTrace(
          WithExactPicture(Case("LateEvery7th", "late: one reply in 7, by 300 ms", Line::kPhone,
                                {"--late", "7", "--late-ms", "300"}, kCapture, 0, kLeftAndRestored,
                                "Baudrate restored.", kOneCapture + 2, After::kPhoneAnswers)),
          35),
      WithPicture(Case("DoubledReplies", "doubled: one reply in 9 (asked again)", Line::kPhone,
                       {"--double", "9"}, kCapture, 0, kLeftAndRestored, "Baudrate restored.",
                       kOneCapture, After::kPhoneAnswers)),
      WithPicture(Case("StrayBytes", "stray byte after one reply in 9 (asked again)", Line::kPhone,
                       {"--stray", "9"}, kCapture, 0, kLeftAndRestored, "Baudrate restored.",
                       kOneCapture, After::kPhoneAnswers)),
      // The open check is read 1, block 9 read 10: asked twice, so 36 memory reads in all.
      WithTrace(
          WithPicture(Case("OneShortBlockTraced",
                           "one short block, asked again; the --trace file read back", Line::kPhone,
                           {"--short-read", "10"}, kCapture, 0, kLeftAndRestored,
                           "Baudrate restored.", kOneCapture, After::kPhoneAnswers)),
          36),
      WithPicture(
          Case("StrandedAt115200", "stranded: the phone left in BFB mode at 115200", Line::kPhone,
               {"--start-bfb-baud", "115200"}, kCapture, 0,
               {"Try #0", kStrandedLine, "Try #1", "Mobile in BFB mode now.", "BFB mode closed"},
               "Baudrate restored.", kOneCapture, After::kPhoneAnswers)),
      WithOutput(Case("StrandedInfo", "stranded at 115200: info", Line::kPhone,
                      {"--start-bfb-baud", "115200"}, {"info", "--port", "{port}"}, 0,
                      {kStrandedLine}, kStrandedLine, kOneCapture, After::kPhoneAnswers),
                 "Typ: SL55\nSW Version: 21\n"),
      WithOutput(Case("StrandedReset", "stranded at 115200: reset", Line::kPhone,
                      {"--start-bfb-baud", "115200"}, {"reset", "--port", "{port}"}, 0,
                      {kStrandedLine}, kStrandedLine, kOneCapture, After::kPhoneAnswers),
                 "found: the phone in BFB mode at 115200 baud\n"
                 "the phone answers in AT mode at 115200 baud\n"),
      WithOutput(Case("ResetHealthy", "reset: a phone in AT mode", Line::kPhone, {},
                      {"reset", "--port", "{port}"}, 0, {}, "", kOneCapture, After::kPhoneAnswers),
                 "found: no phone in BFB mode at 115200, 57600, 19200, 460800 or 230400 baud\n"
                 "the phone answers in AT mode at 115200 baud\n"),
      Case("DoubledAddress", "doubled: the buffer address answer", Line::kPhone, {"--double", "5"},
           kCapture, 1, Then({"display buffer address: 0x000000"}, kLeftAndRestored),
           kFailed + "the phone gave no display buffer address", kOneCapture, After::kPhoneAnswers),
      // A second without a byte ends the download; the leave frame still goes out.
      Case("SilenceMidDownload", "silence mid-download (after 5 reads)", Line::kPhone,
           {"--silence-after", "5"}, kCapture, 1, kLeftAndRestored,
           kFailed + "the phone stopped answering", kOneCapture, After::kPortFree),
      // The line gone: the phone is left alone, no leave frame into it.
      Case("HangUpMidDownload", "hang-up mid-download (after 5 reads)", Line::kPhone,
           {"--hang-up-after", "5"}, kCapture, 1,
           {"downloading screen, please wait... ", "Tarnvik: can't read from COM Port",
            "connection lost"},
           // The request's write or its read is the first to find the line gone.
           kFailed + "connection lost (", kOneCapture, After::kPhoneGone),
      // A port that cannot be opened ends the run at once, in one line, with no attempts.
      Case("PortBusy", "port busy (another program holds it)", Line::kBusy, {}, kCapture, 1, {},
           kFailed + "cannot open the port {port}: Device or resource busy: in use by another "
                     "program (or ModemManager)",
           kFailFast, After::kPhoneAnswers),
      Case("NoAccess", "permission denied (run as another user)", Line::kNoAccess, {}, kCapture, 1,
           {},
           kFailed + "cannot open the port {port}: Permission denied: add the user to the dialout "
                     "group, then log in again",
           kFailFast, After::kPhoneAnswers),
      Case("MissingDevice", "missing device", Line::kMissing, {}, kCapture, 1, {},
           kFailed + "cannot open the port {port}: No such file or directory: not plugged in, or "
                     "renamed",
           kFailFast, After::kNothing),
      // The output is checked before a byte goes to the phone.
      Case("OutputFolderMissing", "--output in a folder that does not exist", Line::kPhone, {},
           {"capture", "--port", "{port}", "--output", "{folder}/none/shot.bmp"}, 2,
           {"tarnvik-cli: cannot write into the folder \"{folder}/none\" of --output: No such "
            "file or directory"},
           "Try 'tarnvik-cli --help'.", kFailFast, After::kPhoneAnswers),
      // Signals mid-download (a 4096-colour display at line speed, so it lasts): as Ctrl-C.
      WithSignal(Case("SigtermMidDownload", "SIGTERM mid-download", Line::kPhone,
                      {"--depth", "4096", "--pace"}, kCapture, 143, kLeftAndRestored,
                      "tarnvik-cli: interrupted by SIGTERM; 0 picture(s) written", kOneCapture,
                      After::kPhoneAnswers),
                 SIGTERM),
      WithSignal(Case("SighupMidDownload", "SIGHUP mid-download", Line::kPhone,
                      {"--depth", "4096", "--pace"}, kCapture, 129, kLeftAndRestored,
                      "tarnvik-cli: interrupted by SIGHUP; 0 picture(s) written", kOneCapture,
                      After::kPhoneAnswers),
                 SIGHUP),
      // The colour depth: the display type chooses it; a named depth that disagrees warns.
      WithPicture(Case("AutoDepth", "--colors auto on a 256-colour display", Line::kPhone,
                       {"--depth", "256"}, kCapture, 0,
                       Then({"display typ: 256 colors."}, kLeftAndRestored), "Baudrate restored.",
                       kOneCapture, After::kPhoneAnswers)),
      WithPicture(Case("WrongDepth", "--colors 4096 on a black-and-white display", Line::kPhone, {},
                       Then(kCapture, {"--colors", "4096"}), 0,
                       {"display typ: 2 colors.",
                        "tarnvik-cli: warning: the phone reports display type 12 (black and "
                        "white); capturing as --colors 4096 asks",
                        "downloading screen, please wait... ", "BFB mode closed"},
                       "Baudrate restored.", kOneCapture, After::kPhoneAnswers)),
      Case("UnknownDisplayType", "--colors auto, display type 33 listed nowhere", Line::kPhone,
           {"--display-type", "33"}, kCapture, 1,
           {"display typ: unknown", "No color depth selected.", "BFB mode closed"},
           kFailed +
               "unknown display type 33: add it to the \"Display Typ\" section of "
               "{settings}, or name the depth with --colors " +
               ColorDepthWords(),
           kOneCapture, After::kPhoneAnswers),
      WithOutputStart(
          Case("StandardOutput", "--output - (the picture on standard output)", Line::kPhone, {},
               {"capture", "--port", "{port}", "--output", "-", "--quiet"}, 0, {}, "", kOneCapture,
               After::kPhoneAnswers),
          "\x89PNG\r\n\x1a\n"),
      Case("UnpluggedBetweenCaptures",
           "unplugged between two captures of one run, then plugged in again", Line::kUnplugged, {},
           {"capture", "--port", "{port}", "--output", "{folder}/shot-%d.bmp", "--repeat", "2",
            "--interval", "3"},
           1,
           {"Picture saved: {folder}/shot-1.bmp (picture 1 of 2)",
            "waiting 3 s before picture 2 of 2", "Tarnvik: Error sending commands to COM Port",
            "Tarnvik: can't read from COM Port", "connection lost"},
           kFailed + "connection lost (Error sending commands to COM Port)", kOneCapture + 6,
           After::kPortFree),
  };
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrix, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reliability
