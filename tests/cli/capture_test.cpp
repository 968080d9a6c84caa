// tarnvik-cli capture against the virtual phone: the pictures it writes, the exit statuses of
// its failures, Ctrl-C, and several pictures in one stay in BFB mode.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli_phone.h"
#include "cli_process.h"
#include "picture_files.h"
#include "platform/settings_location.h"
#include "pty_pair.h"
#include "scoped_env.h"
#include "screenshot/color_depth.h"

namespace cli_testing {
namespace {

using phone::ColorDepth;

// The AT line that switches the phone to BFB mode, and the frame that ends it, as the phone
// hears them.
constexpr char kStartBfbHex[] = "61745E736266623D310D";          // at^sbfb=1 CR
constexpr char kLeaveBfbHex[] = "060A0C61745E737177653D320D0A";  // at^sqwe=2 CR LF frame

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// --- Every depth to both formats, pixel for pixel. ---

struct PictureCase {
  const char* name;
  ColorDepth depth;
  const char* colors;
  bool clearDisplay;
  const char* file;
  int scale;
};

class CapturedPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(CapturedPicture, IsTheDecodedDisplayBuffer) {
  const PictureCase& c = GetParam();
  phone::PhoneOptions options;
  options.depth = c.depth;
  options.clearDisplay = c.clearDisplay;
  const auto phone = StartPhone(options);
  ASSERT_TRUE(phone);

  CliProcess cli;
  const std::string file = cli.PathFor(c.file);
  std::vector<std::string> arguments{"capture",  "--port",  phone->DevicePath(),
                                     "--colors", c.colors,  "--output",
                                     file,       "--scale", std::to_string(c.scale)};
  if (c.clearDisplay) arguments.push_back("--clear-display");
  ASSERT_EQ(cli.Run(arguments), 0) << cli.Errors();

  const std::optional<Picture> written = LoadPictureFile(file);
  ASSERT_TRUE(written) << file;
  EXPECT_TRUE(
      IsScaledPicture(DecodedDump(phone->DisplayBuffer(), c.clearDisplay), *written, c.scale));
  EXPECT_EQ(phone->Mode(), phone::PhoneMode::kAt);
  EXPECT_EQ(cli.LastErrorLine(), "Baudrate restored.");
}

INSTANTIATE_TEST_SUITE_P(
    EveryDepth, CapturedPicture,
    ::testing::Values(PictureCase{"BwBmp", ColorDepth::kBlackWhite, "bw", false, "bw.bmp", 1},
                      PictureCase{"BwPng", ColorDepth::kBlackWhite, "bw", false, "bw.png", 4},
                      PictureCase{"C256Bmp", ColorDepth::k256, "256", false, "256.BMP", 2},
                      PictureCase{"C256Png", ColorDepth::k256, "256", false, "256.png", 1},
                      PictureCase{"C256ClearPng", ColorDepth::k256, "256", true, "c.png", 1},
                      PictureCase{"C4096Bmp", ColorDepth::k4096, "4096", false, "4096.bmp", 1},
                      PictureCase{"C4096Png", ColorDepth::k4096, "4096", false, "4096.png", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Failures: status 1, no file, and a last line that says why. ---

// The depths' words as the failure lists them (ColorDepthWords has its own literal check).
const std::string kUnknownDisplayTypeLine =
    "tarnvik-cli: capture failed: unknown display type 33: add it to the \"Display Typ\" "
    "section of {settings}, or name the depth with --colors " +
    ColorDepthWords();

struct FailureCase {
  const char* name;
  phone::PhoneOptions options;
  const char* file;      // inside the test's folder
  const char* lastLine;  // how the last line starts; {file} stands for the file's path
  bool phoneStaysOnLine;
};

phone::PhoneOptions Unpatched() {
  phone::PhoneOptions options;
  options.patched = false;
  return options;
}
phone::PhoneOptions FallsSilent() {
  phone::PhoneOptions options;
  options.depth = ColorDepth::kBlackWhite;
  // Ten memory reads answered, then nothing: the blocks after them never arrive (a reply cut
  // short is asked again and arrives whole).
  options.faults.silenceAfterReads = 10;
  return options;
}
phone::PhoneOptions CablePulled() {
  phone::PhoneOptions options;
  options.faults.hangUpAfterReads = 12;
  return options;
}

phone::PhoneOptions UnknownDisplayType() {
  phone::PhoneOptions options;
  options.displayType = 0x33;
  return options;
}

class CaptureFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CaptureFailure, EndsWithStatusOneAndNoFile) {
  const FailureCase& c = GetParam();
  const auto phone = StartPhone(c.options);
  ASSERT_TRUE(phone);

  CliProcess cli;
  const std::string file = cli.PathFor(c.file);
  EXPECT_EQ(cli.Run({"capture", "--port", phone->DevicePath(), "--output", file}), 1)
      << cli.Errors();
  std::string lastLine = c.lastLine;
  if (const std::size_t at = lastLine.find("{file}"); at != std::string::npos)
    lastLine.replace(at, 6, file);
  // The settings file the command line reads its display types from, by the window's rule.
  if (const std::size_t at = lastLine.find("{settings}"); at != std::string::npos)
    lastLine.replace(at, 10, platform::WindowSettingsLocationFor(CliPath()).file);
  EXPECT_EQ(cli.LastErrorLine().rfind(lastLine, 0), 0u) << cli.Errors();
  EXPECT_FALSE(Exists(file));
  if (c.phoneStaysOnLine) {
    EXPECT_EQ(phone->Mode(), phone::PhoneMode::kAt);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, CaptureFailure,
    ::testing::Values(
        FailureCase{"PatchMissing", Unpatched(), "shot.png",
                    "tarnvik-cli: capture failed: Open BFB Patch not installed. Please install "
                    "this patch to continue.",
                    true},
        // A phone that no longer hears cannot be put back.
        FailureCase{"PhoneFallsSilent", FallsSilent(), "shot.png",
                    "tarnvik-cli: capture failed: the phone stopped answering", false},
        FailureCase{"CablePulled", CablePulled(), "shot.bmp",
                    "tarnvik-cli: capture failed: connection lost (", false},
        FailureCase{"UnknownDisplayType", UnknownDisplayType(), "shot.png",
                    kUnknownDisplayTypeLine.c_str(), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureFailureMessages, PatchMissingShowsTheErrorBoxText) {
  const auto phone = StartPhone(Unpatched());
  ASSERT_TRUE(phone);
  CliProcess cli;
  EXPECT_EQ(cli.Run({"capture", "--port", phone->DevicePath(), "--output", cli.PathFor("a.bmp")}),
            1);
  EXPECT_NE(cli.Errors().find("Open BFB Patch not installed. Please install this patch to "
                              "continue.\n"
                              "Error: Open BFB Patch not installed.\n"
                              "Please install this patch to continue.\n"
                              "BFB mode closed\n"),
            std::string::npos)
      << cli.Errors();
}

// No phone: five attempts with their pauses, so a few seconds each. A silent line, and a
// device that is not there (the port box with its advice).
TEST(CaptureWithoutPhone, SilentLineFailsAfterFiveAttempts) {
  testing_support::PtyPair line;
  CliProcess cli;
  const std::string file = cli.PathFor("shot.png");
  EXPECT_EQ(cli.Run({"capture", "--port", line.SlavePath(), "--output", file}), 1);
  EXPECT_NE(cli.Errors().find("Try #0\nTry #1\nTry #2\nswitching to old phone mode.\n"
                              "Error getting mobile in BFB mode. Check Baudrate.\n"),
            std::string::npos)
      << cli.Errors();
  // The attempts cannot say why; the doctor can.
  EXPECT_EQ(cli.LastErrorLine(),
            "tarnvik-cli: capture failed: Error getting mobile in BFB mode. Check Baudrate.; run "
            "tarnvik-cli doctor -p " +
                line.SlavePath());
  EXPECT_FALSE(Exists(file));
}

// A device that cannot be opened ends the run at once: one line with the system's reason and
// the advice, no attempts, no "Port already in use?" on a device that is not there.
TEST(CaptureWithoutPhone, MissingDeviceFailsAtOnceInOneLine) {
  CliProcess cli;
  const std::string port = cli.PathFor("ttyUSB9");
  EXPECT_EQ(cli.Run({"capture", "--port", port, "--output", cli.PathFor("shot.png")}), 1);
  EXPECT_EQ(cli.Errors(), "tarnvik-cli: capture failed: cannot open the port " + port +
                              ": No such file or directory: not plugged in, or renamed; "
                              "'tarnvik-cli ports' lists the serial ports of this system\n");
}

// --- Ctrl-C: status 130, and the phone put back in AT mode wherever it was. ---

// After a Ctrl-C the phone must answer AT commands on a port that nobody holds any more.
void ExpectPhoneReadyForAt(const phone::VirtualPhone& phone) {
  EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
  CliProcess info;
  EXPECT_EQ(info.Run({"info", "--port", phone.DevicePath()}), 0) << info.Errors();
  EXPECT_EQ(info.Output(), "Typ: SL55\nSW Version: 21\n");
}

// Ctrl-C, kill (or timeout) and a closed terminal end a download alike: the phone is sent back
// to AT mode, the port is closed, no file is left, and the status is 128 + the signal.
TEST(CaptureInterrupted, DuringTheDownloadLeavesBfbMode) {
  struct Case {
    int signal;
    int status;
    const char* lastLine;
  };
  for (const Case& c :
       {Case{SIGINT, 130, "tarnvik-cli: interrupted; 0 picture(s) written"},
        Case{SIGTERM, 143, "tarnvik-cli: interrupted by SIGTERM; 0 picture(s) written"},
        Case{SIGHUP, 129, "tarnvik-cli: interrupted by SIGHUP; 0 picture(s) written"}}) {
    SCOPED_TRACE(c.signal);
    phone::PhoneOptions options;
    options.pace = true;  // the download then takes a couple of seconds
    const auto phone = StartPhone(options);
    ASSERT_TRUE(phone);

    CliProcess cli;
    const std::string file = cli.PathFor("shot.png");
    cli.Start({"capture", "--port", phone->DevicePath(), "--output", file});
    ASSERT_TRUE(WaitForMemoryReads(*phone, 20)) << cli.Errors();
    cli.Signal(c.signal);
    EXPECT_EQ(cli.Wait(), c.status) << cli.Errors();

    EXPECT_LT(phone->MemoryReads(), 1u + 522u);
    EXPECT_EQ(TimesHeard(*phone, kLeaveBfbHex), 1);
    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(cli.LastErrorLine(), c.lastLine);
    ExpectPhoneReadyForAt(*phone);
  }
}

// A signal before anything was sent ends the run at once and the phone hears nothing. Here the
// start is held up by the trace file, a pipe that nobody reads yet; the signal comes once the
// chosen port was said (from then on the run catches it), and a reader then lets the start go
// on in case it had not reached the pipe yet.
TEST(CaptureInterrupted, BeforeThePhoneIsTouchedSendsNothing) {
  const auto phone = StartPhone();
  ASSERT_TRUE(phone);
  CliProcess cli;
  const std::string trace = cli.PathFor("trace.fifo");
  ASSERT_EQ(mkfifo(trace.c_str(), 0600), 0);
  const testing_support::ScopedEnv port("TARNVIK_PORT", phone->DevicePath().c_str());
  cli.Start({"capture", "--trace", trace, "--output", cli.PathFor("shot.png")});
  ASSERT_TRUE(cli.WaitForError("using " + phone->DevicePath())) << cli.Errors();
  cli.Signal(SIGTERM);
  const int reader = open(trace.c_str(), O_RDONLY | O_NONBLOCK);
  EXPECT_EQ(cli.Wait(), 143) << cli.Errors();
  if (reader >= 0) close(reader);

  EXPECT_EQ(cli.LastErrorLine(),
            "tarnvik-cli: interrupted by SIGTERM; nothing was sent to the phone");
  EXPECT_TRUE(phone->TraceLines().empty());
  EXPECT_FALSE(Exists(cli.PathFor("shot.png")));
}

TEST(CaptureInterrupted, BetweenTwoPicturesKeepsTheFirst) {
  const auto phone = StartPhone();
  ASSERT_TRUE(phone);

  CliProcess cli;
  const std::string pattern = cli.PathFor("shot-%d.bmp");
  cli.Start({"capture", "--port", phone->DevicePath(), "--repeat", "2", "--interval", "600",
             "--output", pattern});
  ASSERT_TRUE(cli.WaitForError("Picture saved: " + cli.PathFor("shot-1.bmp")));
  cli.Signal(SIGINT);
  EXPECT_EQ(cli.Wait(), 130) << cli.Errors();

  EXPECT_TRUE(Exists(cli.PathFor("shot-1.bmp")));
  EXPECT_FALSE(Exists(cli.PathFor("shot-2.bmp")));
  EXPECT_EQ(cli.LastErrorLine(), "tarnvik-cli: interrupted; 1 picture(s) written");
  ExpectPhoneReadyForAt(*phone);
}

TEST(CaptureInterrupted, DuringTheAttemptsEndsAtOnce) {
  testing_support::PtyPair line;
  CliProcess cli;
  cli.Start({"capture", "--port", line.SlavePath(), "--output", cli.PathFor("shot.png")});
  ASSERT_TRUE(cli.WaitForError("Try #1\n"));
  cli.Signal(SIGINT);
  EXPECT_EQ(cli.Wait(), 130);
  EXPECT_EQ(cli.Errors().find("Try #2"), std::string::npos) << cli.Errors();
}

// A reader of the log that goes away (the log piped into "head -c 1") must not kill the
// program with the phone in BFB mode: the closed pipe ends the capture as a signal does.
TEST(CaptureInterrupted, ByAClosedPipeLeavesBfbMode) {
  // Every reply 30 ms late: the download outlasts the reader's start on a busy machine, so
  // the pipe is closed while the phone is in BFB mode.
  phone::PhoneOptions options;
  options.faults.lateEvery = 1;
  options.faults.lateMs = 30;
  const auto phone = StartPhone(options);
  ASSERT_TRUE(phone);
  CliProcess folder;
  const std::string file = folder.PathFor("shot.png");
  testing_support::ChildProgram run(folder.PathFor("bash.out"), folder.PathFor("bash.err"));
  EXPECT_EQ(run.Run({"bash", "-c",
                     "\"$0\" capture -p \"$1\" -o \"$2\" 2>&1 | head -c 1 >/dev/null; "
                     "exit ${PIPESTATUS[0]}",
                     CliPath(), phone->DevicePath(), file},
                    CliProcess::kGuard),
            128 + SIGPIPE);
  EXPECT_FALSE(Exists(file));
  ExpectPhoneReadyForAt(*phone);
}

// --- On a terminal: a progress bar that never cuts into a log line. ---

// What a terminal showed, split into the progress bars and the rest. Each bar is drawn from
// the line's start and ends with an erase to the line's end; after a bar comes another bar or
// the wipe ("\r" + erase) that must precede any other line.
struct TerminalText {
  std::string log;
  int bars = 0;
  int highestPercent = -1;
};

TerminalText SplitTerminalText(const std::string& shown) {
  TerminalText text;
  for (std::size_t at = 0; at < shown.size();) {
    if (shown.compare(at, 4, "\r\033[K") == 0) {
      at += 4;
    } else if (shown.compare(at, 2, "\r[") == 0) {
      const std::size_t end = shown.find("\033[K", at);
      if (end == std::string::npos) {
        ADD_FAILURE() << "a bar without its erase";
        break;
      }
      const std::string bar = shown.substr(at + 1, end - at - 1);
      text.highestPercent =
          std::max(text.highestPercent, std::atoi(bar.c_str() + bar.find(']') + 1));
      ++text.bars;
      at = end + 3;
      EXPECT_TRUE(at == shown.size() || shown[at] == '\r')
          << "a line written into the bar: " << shown.substr(at, 40);
    } else {
      text.log += shown[at++];
    }
  }
  return text;
}

phone::PhoneOptions HangsUpHalfWay() {
  phone::PhoneOptions options;
  options.faults.hangUpAfterReads = 262;  // half of the 4096-colour download
  return options;
}

TEST(CaptureOnATerminal, DrawsAProgressBarApartFromTheLogLines) {
  struct Case {
    const char* name;
    phone::PhoneOptions options;
    int status;
    const char* lastLine;  // read up to here
    int fromPercent;       // the bar reached at least this
    int belowPercent;      // and stayed below this
  };
  // The second phone pulls the cable mid-download: the bar stays on the screen while the
  // port's message and the closing lines are written.
  for (const Case& c : {Case{"complete", {}, 0, "Baudrate restored.\n", 99, 101},
                        Case{"cable pulled", HangsUpHalfWay(), 1,
                             "tarnvik-cli: capture failed: connection lost (", 45, 55}}) {
    SCOPED_TRACE(c.name);
    const auto phone = StartPhone(c.options);
    ASSERT_TRUE(phone);
    testing_support::PtyPair terminal;
    CliProcess cli;
    cli.Start({"capture", "--port", phone->DevicePath(), "--colors", "4096", "--output",
               cli.PathFor("shot.png")},
              terminal.SlavePath());
    // Read while it writes: a terminal holds only a few kilobytes.
    std::string shown = terminal.ReadUntil(c.lastLine);
    ASSERT_EQ(cli.Wait(), c.status) << shown;
    shown += terminal.ReadAvailable();

    const TerminalText text = SplitTerminalText(shown);
    EXPECT_GT(text.bars, 100);  // redrawn as the blocks arrive, not once at the end
    EXPECT_GE(text.highestPercent, c.fromPercent);
    EXPECT_LT(text.highestPercent, c.belowPercent);
    EXPECT_NE(text.log.find("downloading screen, please wait... \n"), std::string::npos)
        << text.log;
    EXPECT_EQ(text.log.find('\033'), std::string::npos) << text.log;
  }
}

// --- Several pictures, one stay in BFB mode. ---

TEST(CaptureRepeated, EntersAndLeavesBfbModeOnce) {
  phone::PhoneOptions options;
  options.depth = ColorDepth::kBlackWhite;
  const auto phone = StartPhone(options);
  ASSERT_TRUE(phone);

  CliProcess cli;
  ASSERT_EQ(cli.Run({"capture", "-p", phone->DevicePath(), "--repeat", "3", "--interval", "0.01",
                     "-o", cli.PathFor("shot-%03d-100%%.png")}),
            0)
      << cli.Errors();
  EXPECT_NE(cli.Errors().find("Picture saved: " + cli.PathFor("shot-002-100%.png") +
                              " (picture 2 of 3)\nwaiting 0.01 s before picture 3 of 3\n"),
            std::string::npos)
      << cli.Errors();

  EXPECT_EQ(TimesHeard(*phone, kStartBfbHex), 1);
  EXPECT_EQ(TimesHeard(*phone, kLeaveBfbHex), 1);
  EXPECT_EQ(phone->MemoryReads(), 1u + 3u * 34u);  // the open check, then 34 blocks each
  const Picture expected = DecodedDump(phone->DisplayBuffer(), false);
  for (int n = 1; n <= 3; ++n) {
    const std::optional<Picture> written =
        LoadPictureFile(cli.PathFor("shot-00" + std::to_string(n) + "-100%.png"));
    ASSERT_TRUE(written) << n;
    EXPECT_TRUE(IsScaledPicture(expected, *written, 1)) << n;
  }
  EXPECT_FALSE(Exists(cli.PathFor("shot-004-100%.png")));
}

// --- The colour depth: the phone's display type chooses it unless --colors names one. ---

TEST(CaptureColorDepth, AutoTakesTheDisplayTypeAndANamedDepthWarns) {
  struct Case {
    const char* name;
    ColorDepth depth;
    const char* colors;   // nullptr: the default, auto
    const char* warning;  // the one warning line, or nullptr for none
  };
  for (const Case& c :
       {Case{"auto bw", ColorDepth::kBlackWhite, nullptr, nullptr},
        Case{"auto 256", ColorDepth::k256, "auto", nullptr},
        Case{"auto 4096", ColorDepth::k4096, nullptr, nullptr},
        Case{"named and matching", ColorDepth::k256, "256", nullptr},
        Case{"named, disagreeing", ColorDepth::k4096, "bw",
             "tarnvik-cli: warning: the phone reports display type 22 (4096 colours); capturing "
             "as --colors bw asks"}}) {
    SCOPED_TRACE(c.name);
    phone::PhoneOptions options;
    options.depth = c.depth;
    const auto phone = StartPhone(options);
    ASSERT_TRUE(phone);
    CliProcess cli;
    const std::string file = cli.PathFor("shot.png");
    std::vector<std::string> arguments{"capture", "-p", phone->DevicePath(), "-o", file};
    if (c.colors != nullptr) arguments.insert(arguments.end(), {"-c", c.colors});
    ASSERT_EQ(cli.Run(arguments), 0) << cli.Errors();

    EXPECT_EQ(cli.Errors().find("Unknown Display Typ"), std::string::npos) << cli.Errors();
    const std::size_t warnings = cli.Errors().find("warning");
    if (c.warning == nullptr) {
      EXPECT_EQ(warnings, std::string::npos) << cli.Errors();
      const std::optional<Picture> written = LoadPictureFile(file);
      ASSERT_TRUE(written);
      EXPECT_TRUE(IsScaledPicture(DecodedDump(phone->DisplayBuffer(), false), *written, 1));
    } else {
      EXPECT_NE(cli.Errors().find(std::string(c.warning) + "\n"), std::string::npos)
          << cli.Errors();
      EXPECT_EQ(cli.Errors().find("warning", warnings + 1), std::string::npos) << cli.Errors();
      EXPECT_TRUE(Exists(file));
      EXPECT_EQ(phone->MemoryReads(), 1u + 34u);  // a black-and-white download, as asked
    }
  }
}

// --- Standard output: the picture, and nothing else there; --quiet keeps standard error empty.

TEST(CaptureToStandardOutput, WritesThePictureInTheAskedFormat) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    const char* copy;  // the output saved under this name, to be read back by its format
  };
  for (const Case& c : {Case{"png", {}, "out.png"}, Case{"bmp", {"--format", "bmp"}, "out.bmp"}}) {
    SCOPED_TRACE(c.name);
    const auto phone = StartPhone();
    ASSERT_TRUE(phone);
    CliProcess cli;
    std::vector<std::string> arguments{"capture", "-p", phone->DevicePath(), "-o", "-", "-q"};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    ASSERT_EQ(cli.Run(arguments), 0) << cli.Errors();
    EXPECT_EQ(cli.Errors(), "");

    const std::string copy = cli.PathFor(c.copy);
    std::ofstream(copy, std::ios::binary) << cli.Output();
    const std::optional<Picture> written = LoadPictureFile(copy);
    ASSERT_TRUE(written);
    EXPECT_TRUE(IsScaledPicture(DecodedDump(phone->DisplayBuffer(), false), *written, 1));
    EXPECT_EQ(phone->Mode(), phone::PhoneMode::kAt);
  }
}

}  // namespace
}  // namespace cli_testing

namespace cli_testing {
namespace {

// An output that cannot be made is found before the phone is touched, not after the whole
// download. /proc takes no new file, not even from root, whom the permission bits let through.
TEST(OutputThatCannotBeMade, IsRefusedBeforeThePhoneIsTouched) {
  const auto phone = StartPhone();
  ASSERT_TRUE(phone);
  CliProcess files;
  const std::string tourFile = files.PathFor("one.tour");
  std::ofstream(tourFile) << "idle:\n";
  const std::string device = phone->DevicePath();
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string problem;
  } cases[] = {
      {"picture",
       {"capture", "-p", device, "-o", "/proc/tarnvik-check.png"},
       "cannot write into the folder \"/proc\" of --output: "},
      {"trace",
       {"capture", "-p", device, "-o", files.PathFor("a.png"), "--trace", "/proc/trace.txt"},
       "cannot write into the folder \"/proc\" of --trace: "},
      {"tour folder",
       {"tour", "-p", device, tourFile, "-o", "/proc/sys"},
       "cannot write into the folder \"/proc/sys\" of --output: "},
  };
  for (const auto& c : cases) {
    CliProcess cli;
    EXPECT_EQ(cli.Run(c.arguments), 2) << c.name << ": " << cli.Errors();
    EXPECT_NE(cli.Errors().find(c.problem), std::string::npos) << c.name << ": " << cli.Errors();
  }
  EXPECT_EQ(phone->BytesHeard(), 0u);
  EXPECT_FALSE(std::filesystem::exists(files.PathFor("a.png")));
}

}  // namespace
}  // namespace cli_testing
