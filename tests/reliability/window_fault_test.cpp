// The faults that the window shows otherwise than the command line: in message boxes rather
// than printed lines (one box per failure for one click), with one port object that lives from
// capture to capture. For each: the boxes in order (caption and text), the log, the time against
// the capture's bound, and afterwards the port closed, the link shown inactive, the device free for
// another program and the settings file untouched (the window writes it only when it closes).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bfb/hex_frame.h"
#include "modal_box_recorder.h"
#include "phone/virtual_phone.h"
#include "picture_checks.h"
#include "platform/serial_device.h"
#include "pty_pair.h"
#include "scratch_folder.h"
#include "screenshot/color_depth.h"
#include "screenshot/pixel_format.h"
#include "shell/greyable_check_box.h"
#include "shell/phone_screen_window.h"
#include "shell/picture_view.h"
#include "window_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kSettings[] =
    "[Application]\r\nFirstStart=0\r\n[Environment]\r\nTrayIcon=0\r\n[Display Typ]\r\n12=2\r\n";

const std::vector<std::string> kNoBfbLog = {"Try #0", "Try #1", "Try #2",
                                            "switching to old phone mode.",
                                            "Error getting mobile in BFB mode. Check Baudrate."};
const std::vector<std::string> kCompleteLog = {"Try #0",
                                               "Mobile in BFB mode now.",
                                               "Open BFB Patch installed.",
                                               "highspeed mode.",
                                               "display typ: 2 colors.",
                                               "display buffer address: 0x0A1B2C",
                                               "downloading screen, please wait... ",
                                               "BFB mode closed",
                                               "Baudrate restored."};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> LogOf(TForm1& window) {
  std::vector<std::string> lines;
  std::istringstream in(window.txtLog->toPlainText().toStdString());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "caption: text" of each box, in order.
std::vector<std::string> BoxesOf(const ModalBoxRecorder& boxes) {
  std::vector<std::string> shown;
  for (const ShownBox& box : boxes.Boxes())
    shown.push_back((box.caption + ": " + box.text).toStdString());
  return shown;
}

bool DeviceFree(const std::string& device) {
  platform::SerialError error;
  return platform::SerialDevice::Open(device, &error) != nullptr;
}

phone::PhoneOptions BlackAndWhite() {
  phone::PhoneOptions options;
  options.depth = phone::ColorDepth::kBlackWhite;
  return options;
}

// One window on `port`, its capture run by a click; what it showed and how long it took.
class WindowOnPort {
 public:
  explicit WindowOnPort(const std::string& port) : fixture_(kSettings, {port + ": virtual phone"}) {
    window_ = &fixture_.Open();
    window_->show();
    window_->cmbColors->setCurrentIndex(0);
    settings_ = ReadFile(fixture_.SettingsPath());
  }

  double Capture() { return Click(window_->cmdDownloadScreen); }
  double Read() { return Click(window_->cmdRereadPhoneInfo); }

  // The state every capture must end in, whatever the fault.
  void ExpectEndState() {
    EXPECT_FALSE(fixture_.Port().IsOpen()) << "the port is still open";
    EXPECT_EQ(window_->lblLinkActive->text().toStdString(), "connection not active");
    EXPECT_TRUE(window_->cmdCancel->isHidden());
    EXPECT_EQ(ReadFile(fixture_.SettingsPath()), settings_) << "the settings file changed";
  }

  TForm1& Window() { return *window_; }
  std::vector<std::string> Boxes() { return BoxesOf(fixture_.Boxes()); }

 private:
  double Click(QPushButton* button) {
    fixture_.Boxes().Clear();
    const auto start = Clock::now();
    QTest::mouseClick(button, Qt::LeftButton);
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  WindowFixture fixture_;
  TForm1* window_ = nullptr;
  std::string settings_;
};

constexpr double kFiveAttempts = 9;
constexpr double kOneCapture = 6;

TEST(WindowFaults, NoPhone) {
  testing_support::PtyPair line;
  WindowOnPort w(line.SlavePath());
  const double seconds = w.Capture();
  EXPECT_EQ(LogOf(w.Window()), kNoBfbLog);
  EXPECT_EQ(w.Boxes(), std::vector<std::string>{});
  EXPECT_LE(seconds, kFiveAttempts);
  w.ExpectEndState();
  EXPECT_TRUE(DeviceFree(line.SlavePath()));
}

TEST(WindowFaults, Unpatched) {
  phone::PhoneOptions options = BlackAndWhite();
  options.patched = false;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  WindowOnPort w(phone.DevicePath());
  const double seconds = w.Capture();
  EXPECT_EQ(LogOf(w.Window()),
            (std::vector<std::string>{
                "Try #0", "Mobile in BFB mode now.",
                "Open BFB Patch not installed. Please install this patch to continue.",
                "BFB mode closed"}));
  EXPECT_EQ(w.Boxes(),
            std::vector<std::string>{
                "Error: Open BFB Patch not installed.\nPlease install this patch to continue."});
  EXPECT_LE(seconds, kOneCapture);
  w.ExpectEndState();
  EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
  EXPECT_TRUE(DeviceFree(phone.DevicePath()));
}

// A port that cannot be opened: every exchange of the click tries again and fails for want of
// the device, yet the click shows the one box of the open.
enum class OpenFault { kBusy, kMissing };
enum class Action { kDownload, kRead };
struct OneBoxCase {
  const char* name;
  OpenFault fault;
  Action action;
};

class OneBoxPerFailure : public testing::TestWithParam<OneBoxCase> {};

TEST_P(OneBoxPerFailure, ForOneClick) {
  const OneBoxCase& c = GetParam();
  phone::VirtualPhone phone(BlackAndWhite());
  ASSERT_TRUE(phone.Start());
  std::unique_ptr<platform::SerialDevice> holder;
  std::string port = phone.DevicePath();
  if (c.fault == OpenFault::kBusy) {
    platform::SerialError error;
    holder = platform::SerialDevice::Open(port, &error);
    ASSERT_TRUE(holder);
  } else {
    port = std::filesystem::path(port).parent_path() / "ttyGONE9";  // a name nothing answers to
  }
  WindowOnPort w(port);

  const double seconds = c.action == Action::kDownload ? w.Capture() : w.Read();
  holder.reset();

  EXPECT_EQ(w.Boxes(), std::vector<std::string>{"COM Port Error: Error opening the port: " + port +
                                                ": virtual phone. Port already in use?"});
  if (c.action == Action::kDownload) {
    EXPECT_EQ(LogOf(w.Window()), kNoBfbLog);
    EXPECT_LE(seconds, kFiveAttempts);
    w.ExpectEndState();
  } else {
    EXPECT_EQ(w.Window().lblMobileTyp->text().toStdString(), "error");
    EXPECT_EQ(w.Window().ApplicationTitle().toStdString(), "Tarnvik");
  }
  EXPECT_EQ(phone.MemoryReads(), 0u);
  EXPECT_TRUE(DeviceFree(phone.DevicePath()));
}

INSTANTIATE_TEST_SUITE_P(
    WindowFaults, OneBoxPerFailure,
    testing::Values(OneBoxCase{"PortBusyDownload", OpenFault::kBusy, Action::kDownload},
                    OneBoxCase{"PortBusyRead", OpenFault::kBusy, Action::kRead},
                    OneBoxCase{"MissingDeviceDownload", OpenFault::kMissing, Action::kDownload},
                    OneBoxCase{"MissingDeviceRead", OpenFault::kMissing, Action::kRead}),
    [](const auto& info) { return std::string(info.param.name); });

// Inside a capture on a busy port the user acts while its attempts wait: each action is run on
// the first turn of the event loop after the port's box was shown.
struct ClickDuringCaptureCase {
  const char* name;
  void (*act)(TForm1& window);
  // The boxes after the port's own; "<B>" stands for the second port's entry.
  std::vector<std::string> laterBoxes;
};

class ClickDuringCapture : public testing::TestWithParam<ClickDuringCaptureCase> {};

TEST_P(ClickDuringCapture, GetsItsOwnBoxes) {
  const ClickDuringCaptureCase& c = GetParam();
  phone::VirtualPhone first(BlackAndWhite());
  phone::VirtualPhone second(BlackAndWhite());
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());
  platform::SerialError error;
  const auto holdFirst = platform::SerialDevice::Open(first.DevicePath(), &error);
  const auto holdSecond = platform::SerialDevice::Open(second.DevicePath(), &error);
  ASSERT_TRUE(holdFirst && holdSecond);
  const std::string entryA = first.DevicePath() + ": virtual phone";
  const std::string entryB = second.DevicePath() + ": virtual phone";
  WindowFixture fixture(kSettings, {entryA, entryB});
  TForm1& window = fixture.Open();
  window.show();
  window.cmbColors->setCurrentIndex(0);
  ASSERT_EQ(window.cmbPort->currentText().toStdString(), entryA);
  fixture.Boxes().Clear();

  QTimer actor;
  QObject::connect(&actor, &QTimer::timeout, &window, [&] {
    if (fixture.Boxes().Boxes().empty()) return;
    actor.stop();
    c.act(window);
  });
  actor.start(0);
  QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);

  std::vector<std::string> expected = {"COM Port Error: Error opening the port: " + entryA +
                                       ". Port already in use?"};
  for (std::string box : c.laterBoxes) {
    if (const auto at = box.find("<B>"); at != std::string::npos) box.replace(at, 3, entryB);
    expected.push_back(box);
  }
  EXPECT_EQ(BoxesOf(fixture.Boxes()), expected);
  EXPECT_EQ(first.MemoryReads() + second.MemoryReads(), 0u);
}

void PickSecondPort(TForm1& window) {
  window.cmbPort->setCurrentIndex(1);
  emit window.cmbPort->activated(1);
}

void AskForRestartTwice(TForm1& window) {
  emit window.cmbAutoDetectPorts->mouseReleased();
  emit window.cmbAutoDetectPorts->mouseReleased();
}

INSTANTIATE_TEST_SUITE_P(
    WindowFaults, ClickDuringCapture,
    testing::Values(
        ClickDuringCaptureCase{
            "AnotherBusyPort",
            PickSecondPort,
            {"COM Port Error: Error opening the port: <B>. Port already in use?"}},
        ClickDuringCaptureCase{
            "RestartMessageTwice",
            AskForRestartTwice,
            {"Information: Please restart the Application to proceed this change.",
             "Information: Please restart the Application to proceed this change."}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LateCase {
  const char* name;
  phone::ColorDepth depth;
  int colorIndex;
  unsigned lateEvery;
  int lateMs;
};

class LateReplies : public testing::TestWithParam<LateCase> {};

// A phone (or an adapter on a busy machine) that answers some memory reads past the 100 ms
// read: each late reply is waited for and taken, so the picture is the phone's and every block
// is asked once (the window's wire stays one request a block).
TEST_P(LateReplies, GiveThePhonesPicture) {
  const LateCase& c = GetParam();
  phone::PhoneOptions options;
  options.depth = c.depth;
  options.faults.lateEvery = c.lateEvery;
  options.faults.lateMs = c.lateMs;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  WindowOnPort w(phone.DevicePath());
  w.Window().cmbColors->setCurrentIndex(c.colorIndex);
  w.Capture();

  const std::vector<std::string> log = LogOf(w.Window());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Baudrate restored.");
  const std::vector<std::uint8_t>& dump = phone.DisplayBuffer();
  const ColorDepth* depth = DepthOfDumpSize(dump.size());
  ASSERT_NE(depth, nullptr);
  Picture expected;
  PaintDumpText(
      depth->format,
      BytesToHex(std::string_view(reinterpret_cast<const char*>(dump.data()), dump.size())),
      expected, false);
  EXPECT_TRUE(w.Window().Image2Picture() == expected) << "the picture is not the phone's";
  // The open check, then one read a block (the last block runs past the end of the dump).
  EXPECT_EQ(phone.MemoryReads(), 1 + dump.size() / 31 + 1);
  w.ExpectEndState();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LateReplies,
    testing::Values(LateCase{"Every7thBy300ms", phone::ColorDepth::kBlackWhite, 0, 7, 300},
                    LateCase{"Every40thBy160ms", phone::ColorDepth::k4096, 2, 40, 160}),
    [](const auto& info) { return std::string(info.param.name); });

// A phone that a killed run left in BFB mode (at 115200 after the speed switch, at 57600 after
// "at^sbfb=1"): "download the screen" and "read" find it and send it back to AT mode, as the
// command line does, and the phone screen window's "Return phone to normal mode" does it on
// its own.
struct StrandedCase {
  const char* name;
  unsigned baud;
  // At 57600 the capture's own first attempt pings the phone at the speed it listens at and
  // goes on with it as it is; at 115200 only the search finds it.
  bool captureSearches;
};

class StrandedPhone : public testing::TestWithParam<StrandedCase> {};

TEST_P(StrandedPhone, IsBroughtBackByCaptureReadAndTheReturnAction) {
  const std::string stranded = "the phone was still in BFB mode; returning it to AT mode";
  phone::PhoneOptions options = BlackAndWhite();
  options.startBfb = true;
  options.startBfbBaud = GetParam().baud;
  {
    phone::VirtualPhone phone(options);
    ASSERT_TRUE(phone.Start());
    WindowOnPort w(phone.DevicePath());
    w.Capture();
    const std::vector<std::string> log = LogOf(w.Window());
    EXPECT_EQ(std::find(log.begin(), log.end(), stranded) != log.end(), GetParam().captureSearches);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Baudrate restored.");
    EXPECT_TRUE(w.Boxes().empty());
    EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
    w.ExpectEndState();
  }
  {
    phone::VirtualPhone phone(options);
    ASSERT_TRUE(phone.Start());
    WindowOnPort w(phone.DevicePath());
    w.Read();
    EXPECT_NE(w.Window().lblMobileTyp->text().toStdString(), "error");
    EXPECT_EQ(w.Window().windowIconText().toStdString().rfind("Screenshot ", 0), 0u)
        << w.Window().windowIconText().toStdString();
    EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
  }
  {
    phone::VirtualPhone phone(options);
    ASSERT_TRUE(phone.Start());
    WindowOnPort w(phone.DevicePath());
    QTest::mouseDClick(w.Window().Image2, Qt::LeftButton);
    PhoneScreenWindow* screen = w.Window().PhoneScreen();
    ASSERT_TRUE(screen != nullptr);
    screen->ReturnPhoneAction->trigger();
    EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
    EXPECT_EQ(screen->statusBar()->currentMessage().toStdString(),
              "the phone was in BFB mode at " + std::to_string(GetParam().baud) +
                  " baud and is back in AT mode");
    screen->ReturnPhoneAction->trigger();
    EXPECT_EQ(screen->statusBar()->currentMessage().toStdString(),
              "no phone in BFB mode at 115200, 57600, 19200, 460800 or 230400 baud");
    w.ExpectEndState();
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, StrandedPhone,
                         testing::Values(StrandedCase{"AfterTheSpeedSwitch", 115200, true},
                                         StrandedCase{"AfterTheBfbSwitch", 57600, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowFaults, HangUpMidDownload) {
  phone::PhoneOptions options = BlackAndWhite();
  options.faults.hangUpAfterReads = 5;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  WindowOnPort w(phone.DevicePath());
  const double seconds = w.Capture();
  // Nothing more is said to a line that is gone: no BFB exit, no speed restored.
  const std::vector<std::string> log = LogOf(w.Window());
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"display buffer address: 0x0A1B2C",
                                      "downloading screen, please wait... ", "connection lost"}));
  // The cable goes at the next request: its write or its read is the first to find it gone,
  // and that one box stands for the other.
  const std::vector<std::string> boxes = w.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes.front() == "Tarnvik: can't read from COM Port" ||
              boxes.front() == "Tarnvik: Error sending commands to COM Port")
      << boxes.front();
  EXPECT_LE(seconds, kOneCapture);
  w.ExpectEndState();
  EXPECT_TRUE(phone.HungUp());
}

// One port object from capture to capture: the cable pulled after a good capture, the next
// capture fails on a device that is gone, and after plugging in again the same window captures
// as before, without a restart or a change of settings.
TEST(WindowFaults, UnpluggedBetweenCapturesThenPluggedIn) {
  const testing_support::ScratchFolder folder("tarnvik-unplug");
  const std::string link = folder / "ttyPHONE";
  phone::PhoneOptions options = BlackAndWhite();
  options.linkPath = link;
  auto phone = std::make_unique<phone::VirtualPhone>(options);
  ASSERT_TRUE(phone->Start());
  WindowOnPort w(link);

  w.Capture();
  EXPECT_EQ(LogOf(w.Window()), kCompleteLog);
  w.ExpectEndState();

  phone->Stop();  // the cable pulled: the device and its name are gone
  const double seconds = w.Capture();
  EXPECT_EQ(LogOf(w.Window()), kNoBfbLog);
  EXPECT_EQ(w.Boxes(), std::vector<std::string>{"COM Port Error: Error opening the port: " + link +
                                                ": virtual phone. Port already in use?"});
  EXPECT_LE(seconds, kFiveAttempts);
  w.ExpectEndState();

  phone = std::make_unique<phone::VirtualPhone>(options);  // plugged in again, same name
  ASSERT_TRUE(phone->Start());
  w.Capture();
  EXPECT_EQ(LogOf(w.Window()), kCompleteLog);
  EXPECT_EQ(w.Boxes(), std::vector<std::string>{});
  EXPECT_TRUE(w.Window().Image2Picture() == phone->ShownPicture());
  w.ExpectEndState();
  phone->Stop();
}

}  // namespace
