// The serial device on real pseudo-terminals: naming, open and its refusals, exclusive use,
// raw mode and its undoing, line speeds, purge, hang-up and bounded writes.

#include "platform/serial_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "serial/tcomm_port.h"

#include "blocked_thread.h"
#include "pty_pair.h"
#include "scratch_folder.h"

namespace {

using platform::LineSettings;
using platform::Parity;
using platform::SerialDevice;
using platform::SerialErrorKind;
using platform::StopBits;
using testing_support::PtyPair;
using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is set. The cast cuts off fractions, so
// 190.9 ms counts as 190.
std::int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The ASSERT macros need a function returning void, so this one records the failure with EXPECT
// and still returns null. A caller must check the pointer before using the device.
std::unique_ptr<SerialDevice> OpenOrFail(const std::string& name) {
  platform::SerialError error;
  auto device = SerialDevice::Open(name, &error);
  EXPECT_NE(device, nullptr) << name << ": " << platform::Describe(error);
  return device;
}

// COM numbers start at 1 and ttyS numbers at 0, so COM12 gives ttyS11, and COM0 has no counterpart
// and passes unchanged. Just one trailing colon is dropped: "/dev/x::" keeps its first.
TEST(DevicePathForName, ComNamesColonsAndPaths) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"COM1", "/dev/ttyS0"},
      {"COM1:", "/dev/ttyS0"},
      {"com12", "/dev/ttyS11"},
      {"COM128", "/dev/ttyS127"},
      {"COM0", "COM0"},
      {"COM", "COM"},
      {"COMX", "COMX"},
      {"COM1a", "COM1a"},
      {"COM-1", "COM-1"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"/dev/ttyUSB0:", "/dev/ttyUSB0"},
      {"/dev/x::", "/dev/x:"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::DevicePathForName(c.name), c.path) << c.name;
}

// The failures come from different stages: a missing path cannot be opened at all, while a plain
// file and /dev/null can be opened but are no terminals. /dev/null is a character device too, so
// the file type alone would not rule it out.
TEST(SerialDeviceOpen, RefusesWhatIsNoUsableTty) {
  const testing_support::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string regularFile = folder / "plain";
  std::fclose(std::fopen(regularFile.c_str(), "w"));

  const struct {
    std::string name;
    SerialErrorKind kind;
  } cases[] = {
      {folder / "missing", SerialErrorKind::kNotFound},
      {regularFile, SerialErrorKind::kNotASerialPort},
      {"/dev/null", SerialErrorKind::kNotASerialPort},
      {folder.Path().string(), SerialErrorKind::kOther},  // a folder: EISDIR
  };
  for (const auto& c : cases) {
    platform::SerialError error;
    EXPECT_EQ(SerialDevice::Open(c.name, &error), nullptr) << c.name;
    EXPECT_EQ(error.kind, c.kind) << c.name << ": " << platform::Describe(error);
    EXPECT_NE(error.errnoValue, 0) << c.name;
  }
}

TEST(SerialDeviceOpen, OnlyOneOpenAtATimeAndFreeAgainAfterClose) {
  PtyPair pty;
  auto first = OpenOrFail(pty.SlavePath());
  ASSERT_TRUE(first);
  platform::SerialError error;
  EXPECT_EQ(SerialDevice::Open(pty.SlavePath(), &error), nullptr);
  EXPECT_EQ(error.kind, SerialErrorKind::kBusy);
  EXPECT_EQ(platform::AdviceFor(error), "in use by another program (or ModemManager)");

  // Destroying the device must give up its exclusive hold, or the next open would be refused as
  // busy like the one above.
  first.reset();
  EXPECT_TRUE(OpenOrFail(pty.SlavePath() + ":")) << "a trailing colon names the same device";
}

TEST(SerialDeviceOpen, MakesTheLineRawAndRestoresItOnClose) {
  PtyPair pty;
  {
    // Leave the slave cooked, as a terminal program would, at 19200 baud.
    termios cooked{};
    // O_NOCTTY keeps this terminal from becoming the controlling terminal of the test process.
    int fd = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(tcgetattr(fd, &cooked), 0);
    cooked.c_lflag |= ICANON | ECHO | ISIG;
    cooked.c_oflag |= OPOST;
    // CLOCAL is cleared here so that finding it set after Open proves that Open set it.
    cooked.c_cflag &= ~CLOCAL;
    cfsetspeed(&cooked, B19200);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &cooked), 0);
    close(fd);
  }
  // Taken after the cooked settings are in place and before Open, this is the state that closing
  // the device must bring back.
  const auto before = pty.ReadLineSettings();

  auto device = OpenOrFail(pty.SlavePath());
  ASSERT_TRUE(device);
  const auto raw = pty.ReadLineSettings();
  EXPECT_EQ(raw.lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(raw.oflag & OPOST, 0u);
  // CLOCAL makes the line ignore the modem control signals and CREAD enables the receiver; both
  // bits must be set, not just one.
  EXPECT_EQ(raw.cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
  // With VMIN 1 and VTIME 0 a blocking read waits for at least one byte and has no timer of its
  // own.
  EXPECT_EQ(raw.vmin, 1);
  EXPECT_EQ(raw.vtime, 0);
  // Moves the speed away from 19200, so the last check proves that closing restores the speed as
  // well as the flags.
  ASSERT_EQ(device->SetLineSettings({57600, 8, Parity::kNone, StopBits::kOne}, nullptr),
            SerialDevice::LineResult::kApplied);

  device.reset();
  const auto after = pty.ReadLineSettings();
  EXPECT_EQ(after.lflag, before.lflag);
  EXPECT_EQ(after.oflag, before.oflag);
  EXPECT_EQ(after.cflag, before.cflag);
  EXPECT_EQ(after.outputSpeed, 19200u);
}

// Rates such as 250000 and 1843200 have no B constant in Linux termios and need another way to the
// tty. The list ends with 9600 to show that a standard rate still takes effect after those.
TEST(SerialDeviceLine, SpeedsReachTheTtyStandardOrNot) {
  PtyPair pty;
  auto device = OpenOrFail(pty.SlavePath());
  ASSERT_TRUE(device);
  for (std::uint32_t rate :
       {1200u, 57600u, 115200u, 230400u, 921600u, 1843200u, 3686400u, 250000u, 9600u}) {
    ASSERT_EQ(device->SetLineSettings({rate, 8, Parity::kNone, StopBits::kOne}, nullptr),
              SerialDevice::LineResult::kApplied)
        << rate;
    const auto seen = pty.ReadLineSettings();
    EXPECT_EQ(seen.outputSpeed, rate);
    EXPECT_EQ(seen.inputSpeed, rate);
  }
}

// CSTOPB set means two stop bits, clear means one. The second call must clear what the first one
// set, this time with a rate that has no B constant.
TEST(SerialDeviceLine, TwoStopBitsReachTheTty) {
  PtyPair pty;
  auto device = OpenOrFail(pty.SlavePath());
  ASSERT_TRUE(device);
  ASSERT_EQ(device->SetLineSettings({9600, 8, Parity::kNone, StopBits::kTwo}, nullptr),
            SerialDevice::LineResult::kApplied);
  EXPECT_NE(pty.ReadLineSettings().cflag & CSTOPB, 0u);
  ASSERT_EQ(device->SetLineSettings({1843200, 8, Parity::kNone, StopBits::kOne}, nullptr),
            SerialDevice::LineResult::kApplied);
  EXPECT_EQ(pty.ReadLineSettings().cflag & CSTOPB, 0u) << "the termios2 path clears it too";
}

TEST(SerialDeviceLine, RefusedSettingsLeaveTheDeviceAsItWas) {
  PtyPair pty;
  auto device = OpenOrFail(pty.SlavePath());
  ASSERT_TRUE(device);
  ASSERT_EQ(device->SetLineSettings({57600, 8, Parity::kNone, StopBits::kOne}, nullptr),
            SerialDevice::LineResult::kApplied);
  // Termios has no character size of 4 bits and no setting for one and a half stop bits, and its
  // speed 0 means hang up. The first two rows ask for 115200, so a partly applied setting would
  // show as a change from 57600.
  const LineSettings refused[] = {
      {115200, 4, Parity::kNone, StopBits::kOne},
      {115200, 8, Parity::kNone, StopBits::kOnePointFive},
      {0, 8, Parity::kNone, StopBits::kOne},
  };
  for (const auto& settings : refused) {
    platform::SerialError error;
    EXPECT_EQ(device->SetLineSettings(settings, &error), SerialDevice::LineResult::kRefused);
    EXPECT_EQ(error.kind, SerialErrorKind::kUnsupported);
    EXPECT_EQ(pty.ReadLineSettings().outputSpeed, 57600u);
  }
}

TEST(SerialDeviceIo, PurgeDiscardsWhatArrivedBefore) {
  PtyPair pty;
  auto device = OpenOrFail(pty.SlavePath());
  ASSERT_TRUE(device);
  device->SetTimeouts(kExchangeTimeouts);
  pty.Write("stale");
  // Without this wait "stale" might reach the slave only after the purge and be read as new input.
  ASSERT_TRUE(pty.WaitForInputAtSlave());
  device->PurgeInput();
  pty.Write("fresh");
  char buffer[16];
  // Both words have five bytes, so if the purge left "stale" behind, it would fill this read.
  const auto read = device->Read(buffer, 5);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(std::string(buffer, read.count), "fresh");
}

TEST(SerialDeviceIo, WriteHandsEveryByteToTheOtherSideInOrder) {
  PtyPair pty;
  auto device = OpenOrFail(pty.SlavePath());
  ASSERT_TRUE(device);
  std::string big(20000, '\0');
  // Since 7 and 256 share no factor, the pattern runs through all 256 byte values before it
  // repeats, including control bytes that a cooked line would alter.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  // The reader has to run during the write, because a pseudo-terminal buffers only a limited
  // amount and the write could stall with nobody reading.
  auto reader = std::async(std::launch::async, [&] { return pty.ReadExactly(big.size()); });
  const auto written = device->Write(big.data(), static_cast<std::uint32_t>(big.size()));
  EXPECT_TRUE(written.ok());
  EXPECT_EQ(written.count, big.size());
  EXPECT_EQ(reader.get(), big);
}

TEST(SerialDeviceIo, BoundedWriteGivesUpWhenNobodyReads) {
  PtyPair pty;
  auto device = OpenOrFail(pty.SlavePath());
  ASSERT_TRUE(device);
  // The last value bounds the write at 200 ms. The 4 << 20 = 4194304 bytes below are meant to
  // exceed what the terminal can buffer, so the write has to run into that limit.
  device->SetTimeouts({0, 0, 0, 0, 200});
  const std::vector<char> data(4 << 20, 'x');
  const auto start = Clock::now();
  const auto written = device->Write(data.data(), static_cast<std::uint32_t>(data.size()));
  EXPECT_TRUE(written.ok()) << "a write time-out is no failure";
  EXPECT_LT(written.count, data.size());
  // The lower limit leaves 10 ms for rounding and the upper one allows for a slow machine.
  EXPECT_GE(MsSince(start), 190);
  EXPECT_LT(MsSince(start), 2000);
}

TEST(SerialDeviceHangUp, ReadFailsAtOnceWhenTheCableIsAlreadyGone) {
  PtyPair pty;
  auto device = OpenOrFail(pty.SlavePath());
  ASSERT_TRUE(device);
  device->SetTimeouts({0, 0, 5000, 0, 0});  // far longer than the read may take
  pty.CloseMaster();
  char buffer[8];
  const auto start = Clock::now();
  // The second read shows that the hang-up is reported again and not just once.
  for (int i = 0; i < 2; ++i) {
    const auto read = device->Read(buffer, sizeof buffer);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.hungUp);
    EXPECT_EQ(read.error.kind, SerialErrorKind::kDisconnected);
  }
  EXPECT_LT(MsSince(start), 1000);
  const auto written = device->Write("x", 1);
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(written.error.kind, SerialErrorKind::kDisconnected);
}

TEST(SerialDeviceHangUp, BlockedReadEndsWhenTheCableIsPulled) {
  PtyPair pty;
  auto device = OpenOrFail(pty.SlavePath());
  ASSERT_TRUE(device);
  device->SetTimeouts({0, 0, 5000, 0, 0});
  std::atomic<pid_t> readerTid{0};
  // The future is declared after the device and readerTid, so if an assertion below returns early,
  // its destructor waits for the thread while both still exist.
  auto reader = std::async(std::launch::async, [&] {
    readerTid = gettid();
    char buffer[8];
    return device->Read(buffer, sizeof buffer);
  });
  while (readerTid == 0) std::this_thread::yield();
  // Pulling the cable before the read blocks would only repeat the test above, so the thread must
  // be seen waiting in poll first.
  ASSERT_TRUE(testing_support::WaitUntilBlockedInPoll(readerTid, PtyPair::kGuard));
  const auto pulled = Clock::now();
  pty.CloseMaster();
  const auto read = reader.get();
  EXPECT_FALSE(read.ok());
  EXPECT_TRUE(read.hungUp);
  EXPECT_LT(MsSince(pulled), 1000);
}

}  // namespace
