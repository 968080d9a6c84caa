// The capture from end to end: against the virtual phone in all three depths, and along every
// way it can fail or be cancelled; with no phone, a plain pseudo-terminal that never answers;
// with a phone that does not know the speed frame, a scripted peer.

#include "screenshot/capture_workflow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "bfb/hex_frame.h"
#include "capture_rig.h"
#include "picture_checks.h"
#include "pty_pair.h"
#include "screenshot/color_depth.h"
#include "screenshot/pixel_format.h"
#include "scripted_peer.h"

namespace capture_testing {
namespace {

using Lines = std::vector<std::string>;

constexpr char kDownloading[] = "downloading screen, please wait... ";

std::size_t Count(const Lines& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// The capture's end as every path but a cancelled pause leaves it.
void ExpectPortClosedAndLinkInactive(const CaptureRig& rig) {
  EXPECT_FALSE(rig.port.IsOpen());
  EXPECT_EQ(rig.ui.linkClosedCalls, 1);
  EXPECT_FALSE(rig.ui.linkActive);
  EXPECT_FALSE(rig.ui.cancelVisible);
}

TEST(SelectedColorDepth, FollowsTheColourDepthEntry) {
  const int rows = static_cast<int>(ColorDepths().size());
  for (int index = -1; index <= rows; ++index) {
    RecordingFrontEnd ui;
    ui.colorDepthIndex = index;
    const ColorDepth* expected = index >= 0 && index < rows ? &ColorDepths()[index] : nullptr;
    EXPECT_EQ(SelectedColorDepth(ui), expected) << "entry " << index;
  }
}

struct DepthCase {
  const char* name;
  // Names the case in test listings (the default prints its bytes).
  friend void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }
  phone::ColorDepth phoneDepth;
  int colorIndex;
  int dumpSize;
  const char* typeLine;
  const char* depthWarning = nullptr;  // the line after it, when the depth does not fit
};

class CaptureOfEachDepth : public testing::TestWithParam<DepthCase> {};

// As a new user runs it: the phone in AT mode, "auto" ticked, 19200 baud configured, the port
// with the window's start-up time-outs.
TEST_P(CaptureOfEachDepth, ShowsThePhonesPicture) {
  const DepthCase& c = GetParam();
  phone::PhoneOptions options;
  options.depth = c.phoneDepth;
  CaptureRig rig(options, 19200, StartTimeouts::kWindowStartUp);
  ASSERT_TRUE(rig.Started());
  rig.ui.autoBaudRate = true;
  rig.ui.colorDepthIndex = c.colorIndex;
  rig.ui.cancelRequested = true;  // left over from an earlier capture

  Picture picture;
  const CaptureResult result = CaptureWorkflow(rig.port, rig.ui.Roles(), picture).RunOnce();

  EXPECT_EQ(result.outcome, CaptureOutcome::kComplete);
  Lines log{"Try #0", "Mobile in BFB mode now.", "Open BFB Patch installed.", "highspeed mode.",
            c.typeLine};
  if (c.depthWarning) log.push_back(c.depthWarning);
  log.insert(log.end(), {"display buffer address: 0x0A1B2C", kDownloading, "BFB mode closed",
                         "Baudrate restored."});
  EXPECT_EQ(rig.ui.logLines, log);
  EXPECT_EQ(result.depthWarning, c.depthWarning ? c.depthWarning : "");
  const Lines start(rig.ui.events.begin(), rig.ui.events.begin() + 5);
  EXPECT_EQ(start, (Lines{"SetCancelRequested: false", "SetCancelVisible: true", "ShowLinkActive",
                          "ProcessMessages", "ClearLog"}));
  EXPECT_TRUE(rig.ui.AllMessages().empty());
  EXPECT_TRUE(rig.ui.errors.empty());
  EXPECT_TRUE(SamePicture(picture, rig.ExpectedPicture(c.dumpSize, false)));
  EXPECT_TRUE(SamePicture(rig.ui.lastPicture, picture));

  // The blocks went out at high speed; the phone is back in AT mode and the line at 19200.
  const std::vector<std::uint32_t> reads = rig.BlockReads(rig.BlockFrames().back());
  EXPECT_EQ(reads.size(), static_cast<std::size_t>(c.dumpSize / 31 + 1));
  EXPECT_EQ(rig.phone.Mode(), phone::PhoneMode::kAt);
  const std::vector<unsigned> speeds = rig.HeardSpeeds();
  EXPECT_TRUE(std::find(speeds.begin(), speeds.end(), 115200u) != speeds.end());
  EXPECT_EQ(rig.port.BaudRate(), 19200);
  ExpectPortClosedAndLinkInactive(rig);
}

INSTANTIATE_TEST_SUITE_P(
    Depths, CaptureOfEachDepth,
    testing::Values(
        DepthCase{"BlackWhite", phone::ColorDepth::kBlackWhite, 0, 1040, "display typ: 2 colors."},
        DepthCase{"Colors256", phone::ColorDepth::k256, 1, 8080, "display typ: 256 colors."},
        DepthCase{"Colors4096", phone::ColorDepth::k4096, 2, 16160, "display typ: 4096 colors."},
        // The user's choice sets the dump and its decoder; the log says it does not fit.
        DepthCase{"BlackWhiteChosenOn4096Display", phone::ColorDepth::k4096, 0, 1040,
                  "display typ: 4096 colors.",
                  "the display has 4096 colours, not black and white: the picture will be "
                  "wrong; choose \"4096 (101 * 80) (SL55, M55, A60, C60, ...)\" as the colour "
                  "depth"}),
    [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

struct PathCase {
  const char* name;
  // Names the case in test listings (the default prints its bytes).
  friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
  phone::PhoneOptions options;
  int colorIndex;
  CaptureOutcome outcome;
  Lines log;
  Lines errors;
  Lines messages;
  std::size_t blockReads;
  const char* firstBlockFrame;  // "" when no block was read
};

phone::PhoneOptions InBfbMode(phone::PhoneOptions options) {
  options.startBfb = true;
  options.depth = phone::ColorDepth::kBlackWhite;
  return options;
}

class CapturePath : public testing::TestWithParam<PathCase> {};

// The phone starts in BFB mode, "auto" is off and the line runs at 57600, so the first attempt
// succeeds; every path ends with the phone sent back and the port closed.
TEST_P(CapturePath, LogsAndEndsAsExpected) {
  const PathCase& c = GetParam();
  CaptureRig rig(c.options, 57600);
  ASSERT_TRUE(rig.Started());
  rig.ui.colorDepthIndex = c.colorIndex;

  Picture picture;
  const CaptureOutcome outcome =
      CaptureWorkflow(rig.port, rig.ui.Roles(), picture).RunOnce().outcome;

  EXPECT_EQ(outcome, c.outcome);
  EXPECT_EQ(rig.ui.logLines, c.log);
  EXPECT_EQ(rig.ui.errors, c.errors);
  EXPECT_EQ(rig.ui.messages, c.messages);
  const std::vector<std::string> frames = rig.BlockFrames();
  EXPECT_EQ(frames.size(), c.blockReads);
  EXPECT_EQ(frames.empty() ? "" : frames.front(), c.firstBlockFrame);
  EXPECT_EQ(rig.phone.Mode(), phone::PhoneMode::kAt);
  ExpectPortClosedAndLinkInactive(rig);
}

phone::PhoneOptions Unpatched() {
  phone::PhoneOptions options = InBfbMode({});
  options.patched = false;
  return options;
}

phone::PhoneOptions UnlistedDisplayType() {
  phone::PhoneOptions options = InBfbMode({});
  options.displayType = 0x33;
  return options;
}

phone::PhoneOptions AddressReplyCutShort() {
  phone::PhoneOptions options = InBfbMode({});
  // BFB replies counted from 1: the ping of the attempt, the ping and the open check of the
  // memory check, the speed acknowledgement, the display type, then the buffer address.
  // Every sixth is short, so some download blocks are short as well.
  options.faults.shortEvery = 6;
  return options;
}

const Lines kUntilHighSpeed = {"Try #0", "Mobile in BFB mode now.", "Open BFB Patch installed.",
                               "highspeed mode."};

Lines Then(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CapturePath,
    testing::Values(
        PathCase{"PatchMissing",
                 Unpatched(),
                 0,
                 CaptureOutcome::kFailed,
                 {"Try #0", "Mobile in BFB mode now.",
                  "Open BFB Patch not installed. Please install this patch to continue.",
                  "BFB mode closed"},
                 {"Open BFB Patch not installed.\nPlease install this patch to continue."},
                 {},
                 0,
                 ""},
        PathCase{"DisplayTypeNotListed",
                 UnlistedDisplayType(),
                 0,
                 CaptureOutcome::kComplete,
                 Then(kUntilHighSpeed, {"display typ: unknown", "display buffer address: 0x0A1B2C",
                                        kDownloading, "BFB mode closed", "Baudrate restored."}),
                 {},
                 {"Unknown Display Typ: 33 add this value to INI File"},
                 34,
                 "020705022C1B0A001F00"},
        PathCase{
            "AddressQueryFailed",
            AddressReplyCutShort(),
            0,
            CaptureOutcome::kFailed,
            Then(kUntilHighSpeed, {"display typ: 2 colors.", "display buffer address: 0x000000",
                                   kDownloading, "BFB mode closed", "Baudrate restored."}),
            {},
            {},
            // 34 blocks and the six whose reply was short, asked again.
            40,
            "02070502000000001F00"},
        PathCase{"NoColourDepthSelected",
                 InBfbMode({}),
                 -1,
                 CaptureOutcome::kFailed,
                 Then(kUntilHighSpeed,
                      {"display typ: 2 colors.", "display buffer address: 0x0A1B2C",
                       "No color depth selected.", "BFB mode closed", "Baudrate restored."}),
                 {},
                 {},
                 0,
                 ""}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// A phone that does not know the speed frame: the capture goes on at the speed it has, and
// no speed is restored at the end.
TEST(CaptureWorkflow, HighSpeedRefusedKeepsTheLineSpeed) {
  testing_support::PtyPair pty;
  std::map<std::string, std::string> frames = {
      {std::string("\x02\x01\x03\x14", 4), std::string("\x02\x02\x00\x14\xAA", 5)},
      {std::string("\x02\x07\x05\x02\x04\x00\x00\x00\x01\x00", 10),
       std::string("\x02\x02\x00\x02\xFA", 5)},
      {std::string("\x05\x01\x04\x14", 4), std::string("\x05\x02\x07\x14\x12", 5)},
      {std::string("\x05\x01\x04\x07", 4), std::string("\x05\x05\x00\x07\x2C\x1B\x0A\x00", 8)},
  };
  std::string memory;
  for (std::uint32_t n = 0; n < 34; ++n) {
    const std::uint32_t address = 0x0A1B2C + 31 * n;
    const char request[] = {0x02,
                            0x07,
                            0x05,
                            0x02,
                            static_cast<char>(address & 0xFF),
                            static_cast<char>(address >> 8 & 0xFF),
                            static_cast<char>(address >> 16 & 0xFF),
                            0x00,
                            0x1F,
                            0x00};
    std::string reply("\x02\x20\x22\x02", 4);
    for (int i = 0; i < 31; ++i) reply += static_cast<char>((n * 31 + i) * 13);
    memory += reply.substr(4);
    frames[std::string(request, sizeof request)] = reply;
  }
  testing_support::ScriptedPeer peer(pty, {}, frames);

  RecordingFrontEnd ui;
  TATCommand port(&ui);
  port.SetPortSettings(pty.SlavePath(), 57600, 8, "1", "none", kExchangeTimeouts);
  ui.baudRateText = "19200";
  ui.colorDepthIndex = 0;
  testing_support::ScratchFolder folder;
  ui.settingsFilePath = WriteDisplayTypeSettings(folder);

  Picture picture;
  const CaptureOutcome outcome = CaptureWorkflow(port, ui.Roles(), picture).RunOnce().outcome;

  EXPECT_EQ(outcome, CaptureOutcome::kComplete);
  // This peer still answers the ping after the leave frame.
  EXPECT_EQ(ui.logLines,
            (Lines{"Try #0", "Mobile in BFB mode now.", "Open BFB Patch installed.",
                   "highspeed not possible.", "display typ: 2 colors.",
                   "display buffer address: 0x0A1B2C", kDownloading, "Error closing BFB mode."}));
  EXPECT_EQ(port.BaudRate(), 57600);
  Picture expected;
  PaintDumpText(PixelFormat::kMono, BytesToHex(memory.substr(0, 1040)), expected, false);
  EXPECT_TRUE(SamePicture(picture, expected));
  EXPECT_FALSE(port.IsOpen());
}

// A pseudo-terminal with nothing at the other end: five attempts, then the error line, and
// the port closed. With "auto" ticked the first three attempts run at 57600 and the last two,
// after a "." line, at 19200; without it the line keeps its speed throughout.
struct NoPhoneCase {
  const char* name;
  // Names the case in test listings (the default prints its bytes).
  friend void PrintTo(const NoPhoneCase& c, std::ostream* os) { *os << c.name; }
  bool autoBaudRate;
  std::map<std::size_t, std::set<std::uint32_t>> speedsByLogLength;
  std::size_t dotLines;
};

class CaptureWithoutPhone : public testing::TestWithParam<NoPhoneCase> {};

TEST_P(CaptureWithoutPhone, GivesUpAfterFiveAttempts) {
  const NoPhoneCase& c = GetParam();
  testing_support::PtyPair pty;
  RecordingFrontEnd ui;
  TATCommand port(&ui);
  port.SetPortSettings(pty.SlavePath(), 9600, 8, "1", "none", kStartupTimeouts);
  ui.autoBaudRate = c.autoBaudRate;
  std::map<std::size_t, std::set<std::uint32_t>> speeds;
  ui.onProcessMessages = [&] {
    // Before the first line the port may not be open yet.
    if (!ui.logLines.empty()) speeds[ui.logLines.size()].insert(pty.ReadLineSettings().outputSpeed);
  };

  Picture picture;
  const CaptureOutcome outcome = CaptureWorkflow(port, ui.Roles(), picture).RunOnce().outcome;

  EXPECT_EQ(outcome, CaptureOutcome::kFailed);
  EXPECT_EQ(ui.logLines, (Lines{"Try #0", "Try #1", "Try #2", "switching to old phone mode.",
                                "Error getting mobile in BFB mode. Check Baudrate."}));
  EXPECT_EQ(speeds, c.speedsByLogLength);
  const std::string heard = pty.ReadAvailable();
  std::size_t dots = 0;
  for (std::size_t at = 0; (at = heard.find(".\r", at)) != std::string::npos; ++at) ++dots;
  EXPECT_EQ(dots, c.dotLines);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(ui.linkClosedCalls, 1);
  EXPECT_FALSE(ui.linkActive);
  EXPECT_FALSE(ui.cancelVisible);
  EXPECT_TRUE(picture.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    AutoBaudRate, CaptureWithoutPhone,
    testing::Values(
        NoPhoneCase{"Off", false, {{1, {9600}}, {2, {9600}}, {3, {9600}}, {4, {9600}}}, 0},
        NoPhoneCase{"On", true, {{1, {57600}}, {2, {57600}}, {3, {57600}}, {4, {19200}}}, 2}),
    [](const testing::TestParamInfo<NoPhoneCase>& info) { return std::string(info.param.name); });

// An old phone that hears AT commands only at 19200: the attempts at 57600 fail, the fourth,
// after the switch to old phone mode, brings it into BFB mode.
TEST(CaptureWorkflow, OldPhoneHeardOnlyAt19200) {
  phone::PhoneOptions options;
  options.atBaud = 19200;
  options.depth = phone::ColorDepth::kBlackWhite;
  CaptureRig rig(options, 19200);
  ASSERT_TRUE(rig.Started());
  rig.ui.autoBaudRate = true;

  Picture picture;
  const CaptureOutcome outcome =
      CaptureWorkflow(rig.port, rig.ui.Roles(), picture).RunOnce().outcome;

  EXPECT_EQ(outcome, CaptureOutcome::kComplete);
  EXPECT_EQ(rig.ui.logLines,
            (Lines{"Try #0", "Try #1", "Try #2", "switching to old phone mode.",
                   "Mobile in BFB mode now.", "Open BFB Patch installed.", "highspeed mode.",
                   "display typ: 2 colors.", "display buffer address: 0x0A1B2C", kDownloading,
                   "BFB mode closed", "Baudrate restored."}));
  Lines heardCommands;
  for (const std::string& line : rig.phone.TraceLines()) {
    // "<seconds> RX <baud> <hex>"; the hex of "at^sbfb=1".
    const std::size_t rx = line.find(" RX ");
    if (rx != std::string::npos && line.find("61745E736266623D31") != std::string::npos)
      heardCommands.push_back(line.substr(rx + 4, line.find(' ', rx + 4) - rx - 4));
  }
  EXPECT_EQ(heardCommands, (Lines{"19200"}));
  EXPECT_TRUE(SamePicture(picture, rig.ExpectedPicture(1040, false)));
  ExpectPortClosedAndLinkInactive(rig);
}

// A cancel in the pause after a failed attempt ends the capture at once: no further line, the
// port left open, the link still shown active.
TEST(CaptureWorkflow, CancelDuringAPause) {
  testing_support::PtyPair pty;
  RecordingFrontEnd ui;
  TATCommand port(&ui);
  port.SetPortSettings(pty.SlavePath(), 9600, 8, "1", "none", kExchangeTimeouts);
  ui.onProcessMessages = [&] {
    if (ui.logLines.size() == 2) ui.cancelRequested = true;  // during the second attempt
  };

  Picture picture;
  const CaptureOutcome outcome = CaptureWorkflow(port, ui.Roles(), picture).RunOnce().outcome;

  EXPECT_EQ(outcome, CaptureOutcome::kCancelled);
  EXPECT_EQ(ui.logLines, (Lines{"Try #0", "Try #1"}));
  EXPECT_FALSE(ui.cancelVisible);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_TRUE(ui.linkActive);
  EXPECT_EQ(ui.linkClosedCalls, 0);
}

// A cancel that stays requested however often it is cleared (the command line's signal) ends
// the capture before the phone is asked to enter BFB mode.
TEST(CaptureWorkflow, CancelBeforeTheStartAsksNothing) {
  struct Signalled : RecordingFrontEnd {
    bool CancelRequested() override { return true; }
  };
  testing_support::PtyPair pty;
  Signalled ui;
  TATCommand port(&ui);
  port.SetPortSettings(pty.SlavePath(), 9600, 8, "1", "none", kExchangeTimeouts);

  Picture picture;
  const CaptureOutcome outcome = CaptureWorkflow(port, ui.Roles(), picture).RunOnce().outcome;

  EXPECT_EQ(outcome, CaptureOutcome::kCancelled);
  EXPECT_EQ(pty.ReadAvailable().find("AT"), std::string::npos);
  EXPECT_TRUE(ui.logLines.empty());
  EXPECT_FALSE(ui.cancelVisible);
}

// A cancel during the download ends the download after the current read; the phone is still
// sent back, the speed restored and the port closed.
TEST(CaptureWorkflow, CancelDuringTheDownload) {
  CaptureRig rig(InBfbMode({}), 57600);
  ASSERT_TRUE(rig.Started());
  rig.ui.onProcessMessages = [&] {
    if (rig.ui.progressPositions.size() == 5) rig.ui.cancelRequested = true;
  };

  Picture picture;
  const CaptureOutcome outcome =
      CaptureWorkflow(rig.port, rig.ui.Roles(), picture).RunOnce().outcome;

  EXPECT_EQ(outcome, CaptureOutcome::kCancelled);
  EXPECT_EQ(rig.ui.logLines,
            Then(kUntilHighSpeed, {"display typ: 2 colors.", "display buffer address: 0x0A1B2C",
                                   kDownloading, "BFB mode closed", "Baudrate restored."}));
  EXPECT_EQ(rig.BlockFrames().size(), 6u);
  EXPECT_TRUE(rig.ui.progressVisible);
  EXPECT_EQ(rig.phone.Mode(), phone::PhoneMode::kAt);
  ExpectPortClosedAndLinkInactive(rig);
}

// The cable pulled during the download: the download ends as a cancel does (the port says so,
// see the download's tests), and the capture says "connection lost" instead of leaving BFB mode
// and restoring the speed on a dead line, then closes the port.
TEST(CaptureWorkflow, HangUpDuringTheDownloadEndsIt) {
  phone::PhoneOptions options = InBfbMode({});
  options.depth = phone::ColorDepth::k4096;
  options.faults.hangUpAfterReads = 11;  // the open check and ten blocks
  CaptureRig rig(options, 57600);
  ASSERT_TRUE(rig.Started());
  rig.ui.colorDepthIndex = 2;

  Picture picture;
  const CaptureResult result = CaptureWorkflow(rig.port, rig.ui.Roles(), picture).RunOnce();

  EXPECT_EQ(result.outcome, CaptureOutcome::kFailed);
  EXPECT_TRUE(result.connectionLost);
  EXPECT_TRUE(rig.phone.HungUp());
  // The request's write may find the line gone before its read does; nothing after them.
  EXPECT_LE(rig.ui.messages.size(), 2u) << "the last steps talked to a dead line";
  EXPECT_EQ(rig.ui.progressPositions.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(rig.ui.logLines.end() - 2, rig.ui.logLines.end()),
            (std::vector<std::string>{kDownloading, "connection lost"}));
  ExpectPortClosedAndLinkInactive(rig);
}

// Several downloads in one stay in BFB mode, as the command line's repeat runs them.
struct RepeatCase {
  const char* name;
  // Names the case in test listings (the default prints its bytes).
  friend void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }
  int downloads;      // the callback asks for more until this many have run
  bool cancelInWait;  // the callback's wait sees a cancel after the first download
  CaptureOutcome outcome;
};

class RepeatedDownloads : public testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedDownloads, EnterAndLeaveBfbModeOnce) {
  const RepeatCase& c = GetParam();
  CaptureRig rig(InBfbMode({}), 57600);
  ASSERT_TRUE(rig.Started());
  std::vector<int> indices;
  const AfterDownload afterDownload = [&](int index, const DownloadResult& result) {
    indices.push_back(index);
    EXPECT_TRUE(result.Complete());
    if (c.cancelInWait) rig.ui.cancelRequested = true;
    return index + 1 < c.downloads;
  };

  Picture picture;
  const CaptureOutcome outcome =
      CaptureWorkflow(rig.port, rig.ui.Roles(), picture).Run(afterDownload).outcome;

  EXPECT_EQ(outcome, c.outcome);
  const std::size_t runs = c.cancelInWait ? 1 : static_cast<std::size_t>(c.downloads);
  EXPECT_EQ(indices.size(), runs);
  EXPECT_EQ(Count(rig.ui.logLines, kDownloading), runs);
  EXPECT_EQ(Count(rig.ui.logLines, "Mobile in BFB mode now."), 1u);
  EXPECT_EQ(rig.ui.logLines.back(), "Baudrate restored.");
  EXPECT_EQ(rig.BlockFrames().size(), 34 * runs);
  EXPECT_TRUE(SamePicture(picture, rig.ExpectedPicture(1040, false)));
  ExpectPortClosedAndLinkInactive(rig);
}

INSTANTIATE_TEST_SUITE_P(
    Repeats, RepeatedDownloads,
    testing::Values(RepeatCase{"Three", 3, false, CaptureOutcome::kComplete},
                    RepeatCase{"CancelledBetween", 3, true, CaptureOutcome::kCancelled}),
    [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace capture_testing
