// SendAndWait against a peer thread on the master side of a pty that reads the command line
// and answers it: the line sent, the reply as received, the end rules and their timing.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>

#include "blocked_thread.h"
#include "pty_pair.h"
#include "recording_front_end.h"
#include "serial/tcomm_port.h"

namespace {

using testing_support::PtyPair;
using Clock = std::chrono::steady_clock;
using namespace std::string_literals;

std::int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The phone: reads one command line (up to its CR) and answers with `reply` at once, or
// stays silent. Returns the line it read.
std::future<std::string> Answer(PtyPair& pty, std::optional<std::string> reply) {
  return std::async(std::launch::async, [&pty, reply] {
    std::string line = pty.ReadUntil("\r");
    if (reply) pty.Write(*reply);
    return line;
  });
}

class SendAndWaitTest : public testing::Test {
 protected:
  void SetUp() override {
    port.SetPortSettings(pty.SlavePath(), 9600, 8, "1", "none", kStartupTimeouts);
  }
  PtyPair pty;
  RecordingFrontEnd ui;
  TCommPort port{&ui};
};

struct ExchangeCase {
  const char* what;
  std::string command;
  std::int32_t timeoutMs;
  std::optional<std::string> answer;
  std::string reply;
  std::int64_t atLeastMs;
  std::int64_t belowMs;
};

// One pass starts 100 ms after the write and reads for 100 ms: a first pass ends at about
// 200 ms, each further pass 100 ms later. The upper bounds leave room for a loaded machine
// but stay below the next pass that a wrong end rule would run.
const ExchangeCase kExchanges[] = {
    {"silence, 100 ms: exactly one pass", "AT", 100, std::nullopt, "", 195, 290},
    {"full answer, 100 ms", "AT", 100, "AT\r\r\nOK\r\n"s, "AT\r\r\nOK\r\n", 195, 290},
    {"silence, 500 ms: passes until the time-out", "AT", 500, std::nullopt, "", 495, 690},
    {"negative time-out: one pass", "AT", -5, std::nullopt, "", 195, 290},
    {"OK ends before a third of the time-out", "AT", 1500, "AT\r\r\nOK\r\n"s, "AT\r\r\nOK\r\n", 195,
     450},
    {"ERROR ends it too", "AT+CGMM", 1500, "AT+CGMM\r\r\nERROR\r\n"s, "AT+CGMM\r\r\nERROR\r\n", 195,
     450},
    {"OK in the echo of the command", "AT+XOK?", 1500, "AT+XOK?\r"s, "AT+XOK?\r", 195, 450},
    {"a piece without OK ends after a third of the time-out", "AT+CGMR", 500, "AT+CGMR\r\r\n51"s,
     "AT+CGMR\r\r\n51", 195, 290},
    {"a zero byte hides the OK after it", "AT", 1500, "\0OK\r\n"s, "\0OK\r\n"s, 495, 750},
    {"lower-case ok is no end", "AT", 1500, "ok\r\n"s, "ok\r\n", 495, 750},
};

TEST_F(SendAndWaitTest, EndRulesAndDuration) {
  for (const auto& c : kExchanges) {
    SCOPED_TRACE(c.what);
    auto phone = Answer(pty, c.answer);
    const auto start = Clock::now();
    const std::string reply = port.SendAndWait(c.command, c.timeoutMs);
    const auto ms = MsSince(start);
    EXPECT_EQ(phone.get(), c.command + "\r") << "the command goes out with one CR, no LF";
    EXPECT_EQ(reply, c.reply);
    EXPECT_GE(ms, c.atLeastMs);
    EXPECT_LT(ms, c.belowMs);
  }
  EXPECT_TRUE(ui.AllMessages().empty());
}

// Replies read as they come: no first wait, the exchange ends with the final result's line
// end, and the time-out still bounds a phone that says nothing or never finishes its answer.
// The upper bounds stay below the 195 ms that waiting out the time-outs takes.
const ExchangeCase kReplyDrivenExchanges[] = {
    {"full answer", "AT", 100, "AT\r\r\nOK\r\n"s, "AT\r\r\nOK\r\n", 0, 90},
    {"ERROR ends it too", "AT+CGMM", 1500, "AT+CGMM\r\r\nERROR\r\n"s, "AT+CGMM\r\r\nERROR\r\n", 0,
     90},
    {"silence: the time-out", "AT", 100, std::nullopt, "", 99, 190},
    {"a piece without OK waits for the rest until the time-out", "AT+CGMR", 300, "AT+CGMR\r\r\n51"s,
     "AT+CGMR\r\r\n51", 299, 450},
    {"OK without its line end: the time-out", "AT", 300, "AT\r\r\nOK"s, "AT\r\r\nOK", 299, 450},
    {"a zero byte hides the OK after it", "AT", 300, "\0OK\r\n"s, "\0OK\r\n"s, 299, 450},
};

TEST_F(SendAndWaitTest, RepliesReadAsTheyComeEndAtTheFinalResult) {
  port.SetReplyDriven(true);
  for (const auto& c : kReplyDrivenExchanges) {
    SCOPED_TRACE(c.what);
    auto phone = Answer(pty, c.answer);
    const auto start = Clock::now();
    const std::string reply = port.SendAndWait(c.command, c.timeoutMs);
    const auto ms = MsSince(start);
    EXPECT_EQ(phone.get(), c.command + "\r");
    EXPECT_EQ(reply, c.reply);
    EXPECT_GE(ms, c.atLeastMs);
    EXPECT_LT(ms, c.belowMs);
    EXPECT_EQ(port.Timeouts(), kExchangeTimeouts) << "the exchange set is in force afterwards";
  }
  EXPECT_TRUE(ui.AllMessages().empty());
}

TEST_F(SendAndWaitTest, InstallsAndKeepsTheExchangeTimeouts) {
  auto phone = Answer(pty, "OK\r\n");
  EXPECT_EQ(port.SendAndWait("AT", 100), "OK\r\n");
  phone.get();
  EXPECT_EQ(port.Timeouts(), kExchangeTimeouts);

  char buffer[16];
  const auto start = Clock::now();
  EXPECT_EQ(port.ReadBytes(buffer, sizeof buffer), 0u);
  EXPECT_GE(MsSince(start), 99) << "a later read waits under the exchange set";
}

TEST_F(SendAndWaitTest, StaleInputIsDiscardedBeforeTheCommand) {
  ASSERT_TRUE(port.OpenPort());
  pty.Write("old line OK\r\n");
  ASSERT_TRUE(pty.WaitForInputAtSlave());
  auto phone = Answer(pty, std::nullopt);
  EXPECT_EQ(port.SendAndWait("AT", 100), "");
  EXPECT_EQ(phone.get(), "AT\r");
}

TEST_F(SendAndWaitTest, HangUpDuringTheReplyEndsTheExchangeWithOneMessage) {
  const pid_t exchangeThread = gettid();
  auto phone = std::async(std::launch::async, [this, exchangeThread] {
    std::string line = pty.ReadUntil("\r");
    // Pull the cable while the exchange waits for the reply.
    EXPECT_TRUE(testing_support::WaitUntilBlockedInPoll(exchangeThread, PtyPair::kGuard));
    pty.CloseMaster();
    return line;
  });
  const auto start = Clock::now();
  EXPECT_EQ(port.SendAndWait("AT+CGMM", 500), "");
  EXPECT_LT(MsSince(start), 450) << "no waiting out the time-out";
  EXPECT_EQ(phone.get(), "AT+CGMM\r");
  EXPECT_TRUE(port.LastReadHungUp());
  EXPECT_EQ(ui.AllMessages(), std::vector<std::string>{"can't read from COM Port"});
}

}  // namespace
