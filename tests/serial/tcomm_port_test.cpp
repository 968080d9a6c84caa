// TCommPort on real pseudo-terminals: the states and their failure messages, opening by port
// entry, line settings, the two time-out sets, purge and hang-up.

#include "serial/tcomm_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/serial_device.h"
#include "pty_pair.h"
#include "recording_front_end.h"

namespace {

using testing_support::PtyPair;
using Clock = std::chrono::steady_clock;
using Messages = std::vector<std::string>;

// Cuts off fractions of a millisecond, which is why waits of 100 ms are checked against 99. The
// steady clock does not jump when the system time is set.
std::int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The values the window hands over at start-up: its read returns at once with what is there.
void ConfigureStartUpSet(TCommPort& port, const std::string& portName, std::int32_t baud = 9600) {
  // This only stores the values; the device is opened later, by OpenPort or by the first write or
  // exchange.
  port.SetPortSettings(portName, baud, 8, "1", "none", kStartupTimeouts);
}

// Gives tests access to the AT-ready flag that every open clears.
class ExposedPort : public TCommPort {
 public:
  using TCommPort::TCommPort;
  void MarkATReady() { FATReady = true; }
  bool ATReady() const { return FATReady; }
};

// One row of the table for a port without an open device. Results are kept as text so that
// operations returning a flag, a count, a string or nothing fit the same table; false and zero
// both read "0".
struct StateCase {
  const char* operation;
  std::function<std::string(TCommPort&)> run;  // the result as text
  std::string result;
  Messages messages;
};

// Both state tests below use these rows. The second one picks rows by the operation name, so a
// renamed row changes what it runs.
std::vector<StateCase> OperationsWithoutADevice() {
  // The read row captures a copy of this array, because the array is gone once the function
  // returns. The lambda is mutable since the read writes into that copy.
  char buffer[8] = {};
  return {
      {"OpenPort", [](TCommPort& p) { return std::to_string(p.OpenPort()); }, "0", {}},
      {"ReadBytes",
       [buffer](TCommPort& p) mutable { return std::to_string(p.ReadBytes(buffer, 8)); },
       "0",
       {"can't read from COM Port"}},
      {"ApplyLineSettings",
       [](TCommPort& p) { return std::to_string(p.ApplyLineSettings(9600, 8, "1", "none")); },
       "0",
       {"Error reading DCB"}},
      {"SetTimeouts",
       [](TCommPort& p) { return std::to_string(p.SetTimeouts(kExchangeTimeouts)); },
       "0",
       {"Error setting COM timeouts"}},
      {"PurgePort",
       [](TCommPort& p) {
         p.PurgePort();
         return std::string();
       },
       "",
       {}},
      {"ClosePort",
       [](TCommPort& p) {
         p.ClosePort();
         return std::string();
       },
       "",
       {}},
      {"WriteBytes", [](TCommPort& p) { return std::to_string(p.WriteBytes("AT\r", 3)); }, "0", {}},
      {"SendAndWait",
       [](TCommPort& p) { return p.SendAndWait("AT", 100); },
       "",
       {"Error setting COM timeouts"}},
  };
}

TEST(TCommPortStates, NotConfiguredEveryOperationFailsAndNothingOpens) {
  for (auto& c : OperationsWithoutADevice()) {
    SCOPED_TRACE(c.operation);
    RecordingFrontEnd ui;
    // A new port and front end for each row keep the messages of one operation out of the next
    // one's comparison.
    TCommPort port(&ui);
    EXPECT_EQ(c.run(port), c.result);
    EXPECT_EQ(ui.AllMessages(), c.messages);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.IsConfigured());
  }
}

TEST(TCommPortStates, ConfiguredOnlyWritesAndExchangesOpenTheDevice) {
  PtyPair pty;
  for (auto& c : OperationsWithoutADevice()) {
    const std::string op = c.operation;
    // These three open the device once a port is configured, so the table's results for a closed
    // port do not hold for them. The write is checked separately below.
    if (op == "WriteBytes" || op == "SendAndWait" || op == "OpenPort") continue;
    SCOPED_TRACE(op);
    RecordingFrontEnd ui;
    TCommPort port(&ui);
    ConfigureStartUpSet(port, pty.SlavePath());
    EXPECT_EQ(c.run(port), c.result);
    EXPECT_EQ(ui.AllMessages(), c.messages);
    EXPECT_FALSE(port.IsOpen());
  }

  RecordingFrontEnd ui;
  TCommPort port(&ui);
  ConfigureStartUpSet(port, pty.SlavePath(), 57600);
  // No OpenPort comes before this: the write opens the device itself, applies the stored settings
  // and then sends.
  EXPECT_EQ(port.WriteBytes("AT\r", 3), 3u);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(pty.ReadExactly(3), "AT\r");
  EXPECT_EQ(pty.ReadLineSettings().outputSpeed, 57600u) << "the open applied the stored settings";
  EXPECT_TRUE(ui.AllMessages().empty());
}

TEST(TCommPortStates, WithoutFrontEndMessagesGoToStandardError) {
  TCommPort port;
  // Capturing has to begin before the failing calls; fetching the text ends it. Each message takes
  // one line, in the order of the failures.
  testing::internal::CaptureStderr();
  char buffer[4];
  EXPECT_EQ(port.ReadBytes(buffer, 4), 0u);
  EXPECT_FALSE(port.SetTimeouts(kExchangeTimeouts));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "can't read from COM Port\nError setting COM timeouts\n");
}

TEST(TCommPortOpen, PortEntryOpensTheDeviceUpToItsFirstColon) {
  PtyPair pty;
  const struct {
    std::string entry;
    std::string deviceName;
  } cases[] = {
      {pty.SlavePath(), pty.SlavePath()},
      {pty.SlavePath() + ": virtual phone", pty.SlavePath() + ":"},
      {pty.SlavePath() + ":a:b", pty.SlavePath() + ":"},
  };
  // The whole entry stays as the port name, while the device name ends with the first colon, which
  // it keeps. The open still succeeds, so that colon is not part of the path opened. An entry
  // without a colon is used as it is.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    RecordingFrontEnd ui;
    ExposedPort port(&ui);
    // The flag is set first, otherwise finding it false after the open would prove nothing.
    port.MarkATReady();
    ASSERT_TRUE(port.OpenDevice(c.entry));
    EXPECT_EQ(port.DeviceName(), c.deviceName);
    EXPECT_EQ(port.PortName(), c.entry);
    EXPECT_TRUE(port.IsConfigured());
    EXPECT_FALSE(port.ATReady());
    EXPECT_TRUE(ui.AllMessages().empty());
  }
}

TEST(TCommPortOpen, FailureShowsThePortErrorWithAdviceAndIsTriedAgainNextTime) {
  PtyPair pty;
  // Keeps the device open for the whole test, so the second case is refused because the device is
  // in use.
  auto holder = platform::SerialDevice::Open(pty.SlavePath(), nullptr);
  ASSERT_TRUE(holder);
  const struct {
    std::string entry;
    std::string advice;
  } cases[] = {
      {"/dev/tarnvik-no-such-port: nothing", "not plugged in, or renamed"},
      {pty.SlavePath(), "in use by another program (or ModemManager)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    RecordingFrontEnd ui;
    TCommPort port(&ui);
    ConfigureStartUpSet(port, c.entry);
    // The write and the exchange each try to open the device, which makes the two port errors
    // expected below. A failed open is not remembered as final.
    EXPECT_EQ(port.WriteBytes("AT\r", 3), 0u);
    EXPECT_EQ(port.SendAndWait("AT", 100), "");
    EXPECT_FALSE(port.IsOpen());
    ASSERT_EQ(ui.portErrors.size(), 2u) << "each exchange tries to open again";
    for (const auto& error : ui.portErrors) {
      EXPECT_EQ(error.text, "Error opening the port: " + c.entry + ". Port already in use?");
      EXPECT_NE(error.advice.find(c.advice), std::string::npos) << error.advice;
    }
    // An exchange on a port that is not configured reports the time-outs; here the port error
    // stands alone, so the user sees one message for each attempt.
    EXPECT_TRUE(ui.messages.empty()) << "no other message follows a failed open";
  }
}

TEST(TCommPortLine, ApplyTakesEffectAtOnceAndIsStored) {
  PtyPair pty;
  RecordingFrontEnd ui;
  TCommPort port(&ui);
  ConfigureStartUpSet(port, pty.SlavePath());
  ASSERT_TRUE(port.OpenPort());
  EXPECT_EQ(pty.ReadLineSettings().outputSpeed, 9600u);

  // 264 is 256 + 8, so its low byte asks for 8 data bits. CSTOPB set on the device means two stop
  // bits.
  ASSERT_TRUE(port.ApplyLineSettings(115200, 264, "2", "even"));
  EXPECT_EQ(pty.ReadLineSettings().outputSpeed, 115200u);
  EXPECT_NE(pty.ReadLineSettings().cflag & CSTOPB, 0u);
  EXPECT_EQ(port.BaudRate(), 115200);
  EXPECT_EQ(port.DataBits(), 264) << "the whole number is stored; the device took its low byte";
  EXPECT_EQ(port.StopBits(), "2");
  EXPECT_EQ(port.Parity(), "even");

  port.ClosePort();
  ASSERT_TRUE(port.OpenPort());
  EXPECT_EQ(pty.ReadLineSettings().outputSpeed, 115200u) << "a reopen keeps applied settings";
  EXPECT_TRUE(ui.AllMessages().empty());
}

TEST(TCommPortLine, RefusedSettingChangesNothingAndShowsNothing) {
  PtyPair pty;
  const struct {
    std::int32_t dataBits;
    const char* stopBits;
  } refused[] = {{4, "1"}, {8, "1.5"}, {8, "1,5"}, {260, "1"}};
  // 260 is 256 + 4, so its low byte is the refused 4 of the first row. One and a half stop bits
  // are refused with 8 data bits, whether written with a point or a comma.
  for (const auto& r : refused) {
    SCOPED_TRACE(testing::Message() << r.dataBits << " data bits, stop bits " << r.stopBits);
    RecordingFrontEnd ui;
    TCommPort port(&ui);
    ConfigureStartUpSet(port, pty.SlavePath(), 57600);
    ASSERT_TRUE(port.OpenPort());
    // The new rate would be fine by itself. Finding 57600 afterwards, on the device and in the
    // port, shows that settings are taken all together or not at all.
    EXPECT_FALSE(port.ApplyLineSettings(115200, r.dataBits, r.stopBits, "none"));
    EXPECT_EQ(pty.ReadLineSettings().outputSpeed, 57600u);
    EXPECT_EQ(port.BaudRate(), 57600);
    EXPECT_EQ(port.DataBits(), 8);
    EXPECT_EQ(port.StopBits(), "1");
    EXPECT_TRUE(ui.AllMessages().empty());
  }
}

TEST(TCommPortLine, RefusedStoredSettingFailsTheOpenButLeavesTheDeviceOpen) {
  PtyPair pty;
  RecordingFrontEnd ui;
  TCommPort port(&ui);
  // SetPortSettings does not check the 4 data bits; the refusal comes when the device is opened.
  port.SetPortSettings(pty.SlavePath(), 57600, 4, "1", "none", kStartupTimeouts);
  // Nothing is sent and no message appears, yet the device stays open. A write that returns 0
  // therefore does not mean that the port is closed.
  EXPECT_EQ(port.WriteBytes("AT\r", 3), 0u);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_TRUE(ui.AllMessages().empty());
  EXPECT_EQ(pty.ReadAvailable(), "");
  // The settings are applied only while opening. The device is already open now, so this write
  // skips that step and goes through.
  EXPECT_EQ(port.WriteBytes("AT\r", 3), 3u) << "the next write finds the device open";
  EXPECT_EQ(pty.ReadExactly(3), "AT\r");
}

TEST(TCommPortLine, NewSettingsWaitForTheNextOpen) {
  PtyPair pty;
  RecordingFrontEnd ui;
  TCommPort port(&ui);
  ConfigureStartUpSet(port, pty.SlavePath(), 9600);
  ASSERT_TRUE(port.OpenPort());
  // On an open port the new values are only stored; the device keeps running at 9600 until it is
  // closed and opened again.
  port.SetPortSettings(pty.SlavePath(), 57600, 8, "1", "none", kExchangeTimeouts);
  EXPECT_EQ(pty.ReadLineSettings().outputSpeed, 9600u);
  EXPECT_TRUE(port.IsOpen());
  port.ClosePort();
  EXPECT_TRUE(port.IsConfigured());
  EXPECT_EQ(port.PortName(), pty.SlavePath());
  ASSERT_TRUE(port.OpenPort());
  EXPECT_EQ(pty.ReadLineSettings().outputSpeed, 57600u);
}

TEST(TCommPortLine, ClosingAndDestroyingReleaseTheDevice) {
  PtyPair pty;
  {
    TCommPort port;
    ConfigureStartUpSet(port, pty.SlavePath());
    ASSERT_TRUE(port.OpenPort());
    port.ClosePort();
    EXPECT_FALSE(port.IsOpen());
    // The device opened here is a temporary, released at the end of the statement. If it were
    // kept, the OpenPort that follows would find the device in use.
    EXPECT_TRUE(platform::SerialDevice::Open(pty.SlavePath(), nullptr)) << "after ClosePort";
    // Opened again so that the block ends with an open port, leaving the release to the
    // destructor.
    ASSERT_TRUE(port.OpenPort());
  }
  EXPECT_TRUE(platform::SerialDevice::Open(pty.SlavePath(), nullptr)) << "after destruction";
}

// Opens `port` on `pty` with the given time-outs.
void OpenWithTimeouts(TCommPort& port, PtyPair& pty, const platform::CommTimeouts& timeouts) {
  // The time-outs are stored before the open, which puts them in force. A failed assertion here
  // ends this helper only, not the test that called it.
  port.SetPortSettings(pty.SlavePath(), 9600, 8, "1", "none", timeouts);
  ASSERT_TRUE(port.OpenPort());
}

TEST(TCommPortTimeouts, StartUpSetReturnsAtOnceWithWhatIsBuffered) {
  PtyPair pty;
  RecordingFrontEnd ui;
  TCommPort port(&ui);
  OpenWithTimeouts(port, pty, kStartupTimeouts);
  char buffer[1024];

  auto start = Clock::now();
  EXPECT_EQ(port.ReadBytes(buffer, sizeof buffer), 0u);
  EXPECT_LT(MsSince(start), 50);

  pty.Write("abc");
  // Input written at the master side may take a moment to arrive. This set does not wait for it,
  // so without this line the read could return 0.
  ASSERT_TRUE(pty.WaitForInputAtSlave());
  start = Clock::now();
  ASSERT_EQ(port.ReadBytes(buffer, sizeof buffer), 3u);
  EXPECT_LT(MsSince(start), 50);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_TRUE(ui.AllMessages().empty()) << "a time-out is not a failure";
}

TEST(TCommPortTimeouts, ExchangeSetWaitsForTheCountOrOneHundredMilliseconds) {
  PtyPair pty;
  RecordingFrontEnd ui;
  TCommPort port(&ui);
  OpenWithTimeouts(port, pty, kExchangeTimeouts);
  char buffer[1024];

  auto start = Clock::now();
  EXPECT_EQ(port.ReadBytes(buffer, sizeof buffer), 0u);
  EXPECT_GE(MsSince(start), 99);
  EXPECT_LT(MsSince(start), 300);

  pty.Write("abcde");
  ASSERT_TRUE(pty.WaitForInputAtSlave());
  start = Clock::now();
  // All 5 bytes asked for are there, so the read ends without using up the 100 ms.
  EXPECT_EQ(port.ReadBytes(buffer, 5), 5u) << "the count ends the read";
  EXPECT_LT(MsSince(start), 50);

  pty.Write("xyz");
  ASSERT_TRUE(pty.WaitForInputAtSlave());
  start = Clock::now();
  // 3 bytes are fewer than the 1024 asked for, so the read waits the full time and then returns
  // what it has.
  EXPECT_EQ(port.ReadBytes(buffer, sizeof buffer), 3u) << "fewer bytes wait for the time-out";
  EXPECT_GE(MsSince(start), 99);
  EXPECT_LT(MsSince(start), 300);
  EXPECT_EQ(std::string(buffer, 3), "xyz");
  EXPECT_TRUE(ui.AllMessages().empty());
}

TEST(TCommPortTimeouts, SetTimeoutsStoresTheValuesForTheNextOpen) {
  PtyPair pty;
  TCommPort port;
  OpenWithTimeouts(port, pty, kStartupTimeouts);
  // Five different values, so that two fields exchanged on the way would make the comparison fail.
  const platform::CommTimeouts set{1, 2, 3, 4, 5};
  ASSERT_TRUE(port.SetTimeouts(set));
  EXPECT_EQ(port.Timeouts(), set);
  port.ClosePort();
  // There is no open device to take the values, so the call fails and the earlier set stays stored
  // for the next open.
  EXPECT_FALSE(port.SetTimeouts({9, 9, 9, 9, 9}));
  EXPECT_EQ(port.Timeouts(), set) << "a refused set is not stored";
}

TEST(TCommPortPurge, DiscardsPendingInput) {
  PtyPair pty;
  TCommPort port;
  OpenWithTimeouts(port, pty, kExchangeTimeouts);
  pty.Write("stale reply");
  // The text must have arrived before the purge; input that came later would not be discarded and
  // would spoil the read below.
  ASSERT_TRUE(pty.WaitForInputAtSlave());
  port.PurgePort();
  char buffer[64];
  EXPECT_EQ(port.ReadBytes(buffer, sizeof buffer), 0u);
}

TEST(TCommPortPurge, NeverLosesAFrameJustWritten) {
  // A purge right after a write (a leave frame followed by a purging ping) must not throw the
  // frame away before the other side has read it. The loss, when it happens, is a race, so
  // the pair is repeated.
  PtyPair pty;
  TCommPort port;
  OpenWithTimeouts(port, pty, kExchangeTimeouts);
  // The literal is split because "a" is a hexadecimal digit: written in one piece, "\x0a" would
  // take in the "a" of "at".
  const std::string frame =
      "\x06\x0c\x0a"
      "at^sqwe=2\r";
  for (int round = 0; round < 40; ++round) {
    ASSERT_EQ(port.WriteBytes(frame.data(), static_cast<std::uint32_t>(frame.size())),
              frame.size());
    // The purge may drop input that is waiting, but must leave alone the output that was just
    // written.
    port.PurgePort();
    // Reading the whole frame also empties the line, so the next round starts with nothing
    // pending.
    ASSERT_EQ(pty.ReadExactly(frame.size()), frame) << "round " << round;
  }
}

TEST(TCommPortHangUp, ReadFailsPromptlyAndSaysTheDeviceIsGone) {
  PtyPair pty;
  RecordingFrontEnd ui;
  TCommPort port(&ui);
  // The long time-out of 5000 ms makes the cause clear: a return within 1000 ms can only come from
  // the hang-up.
  OpenWithTimeouts(port, pty, {.ReadTotalTimeoutConstant = 5000});
  pty.CloseMaster();
  char buffer[64];
  const auto start = Clock::now();
  EXPECT_EQ(port.ReadBytes(buffer, sizeof buffer), 0u);
  EXPECT_LT(MsSince(start), 1000);
  EXPECT_TRUE(port.LastReadHungUp());
  EXPECT_EQ(ui.AllMessages(), Messages{"can't read from COM Port"});
  // A write after the hang-up fails too and adds its own message to the one from the read.
  EXPECT_EQ(port.WriteBytes("AT\r", 3), 0u);
  EXPECT_EQ(ui.AllMessages(),
            (Messages{"can't read from COM Port", "Error sending commands to COM Port"}));
}

TEST(TCommPortHangUp, TimeOutIsNoHangUp) {
  PtyPair pty;
  TCommPort port;
  OpenWithTimeouts(port, pty, kStartupTimeouts);
  char buffer[4];
  EXPECT_EQ(port.ReadBytes(buffer, sizeof buffer), 0u);
  // Both a time-out and a hang-up make the read return 0, so a caller has to ask LastReadHungUp to
  // tell them apart.
  EXPECT_FALSE(port.LastReadHungUp());
}

}  // namespace
