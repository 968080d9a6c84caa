// The replaying phone's script and engine: a trace read into requests and replies (a report's
// own lines skipped but counted), and a host held to the requests byte by byte and speed by
// speed, with the trace's line named when it goes another way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/replay_engine.h"
#include "phone/replay_script.h"

namespace phone_test {
namespace {

using phone::Bytes;
using phone::PhoneReply;
using phone::ReplayEngine;
using phone::ReplayScript;

// A capture's first exchanges as the host traced them, inside a report's text.
const char kReport[] =
    "Tarnvik report\n"                                  // 1
    "100.000000 TX 57600 41540D\n"                      // 2
    "100.002000 RX 57600 41540D0D0A4F\n"                // 3
    "100.002500 RX 57600 4B0D0A\n"                      // 4
    "100.003000 TX 57600 02010314\n"                    // 5
    "100.004000 RX 57600 02020014AA\n"                  // 6
    "100.005000 TX 57600 010A0BC03131353230300DD22B\n"  // 7 (the speed switch)
    "100.006000 RX 57600 010A0BCC3131353230300DD22B\n"  // 8
    "100.007000 TX 115200 05010414\n"                   // 9 (no reply read)
    "100.107000 TX 115200 05010407\n"                   // 10
    "the end of the report\n";                          // 11

// A trace that fails to parse is reported here with the parser's message, and an empty script is
// handed back so that the optional is never dereferenced empty. The caller then fails on its own
// counts instead of crashing.
ReplayScript Script() {
  std::string error;
  const std::optional<ReplayScript> script = phone::ParseReplayScript(kReport, &error);
  EXPECT_TRUE(script) << error;
  return script.value_or(ReplayScript{});
}

// Takes two digits a step, so "41540D" gives the bytes 41, 54 and 0D. The text must be hex digits
// in pairs: a lone last digit would become a byte of its own, and text that std::stoi cannot read
// throws.
Bytes Hex(const std::string& hex) {
  Bytes bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

TEST(ReplayScript, JoinsEachRequestsReadsAndKeepsTheFilesLineNumbers) {
  const ReplayScript script = Script();
  EXPECT_EQ(11u, script.lineCount);
  ASSERT_EQ(5u, script.exchanges.size());
  EXPECT_EQ(2u, script.exchanges[0].line);
  EXPECT_EQ(Hex("41540D"), script.exchanges[0].request);
  ASSERT_EQ(2u, script.exchanges[0].reply.size());
  EXPECT_EQ(Hex("41540D0D0A4F"), script.exchanges[0].reply[0].bytes);
  EXPECT_EQ(std::chrono::microseconds(2000), script.exchanges[0].reply[0].after);
  // Counted from the request, not from the piece before: 100.002500 less 100.000000 is 2500
  // microseconds, though only 500 passed since the first piece.
  EXPECT_EQ(std::chrono::microseconds(2500), script.exchanges[0].reply[1].after);
  EXPECT_EQ(115200u, script.exchanges[3].baud);
  EXPECT_TRUE(script.exchanges[3].reply.empty());
  EXPECT_EQ(10u, script.exchanges[4].line);
}

// The first text breaks off in the middle of a byte, with five hex digits, and the second has a
// word for its speed. In the third, neither the RX line without a request before it nor the prose
// is an error by itself; the complaint is about the whole trace, so it names no line.
TEST(ReplayScript, NamesTheLineOfABrokenTraceLineAndWantsARequest) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"1.000000 TX 57600 41540D\n1.100000 RX 57600 41540\n",
       "line 2: not a trace line (<seconds> <TX|RX> <baud> <hex>)"},
      {"1.000000 TX fast 41540D\n", "line 1: not a trace line (<seconds> <TX|RX> <baud> <hex>)"},
      {"1.000000 RX 57600 41540D\njust text\n", "no request (TX line) in the trace"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(phone::ParseReplayScript(c.text, &error)) << c.text;
    EXPECT_EQ(c.error, error) << c.text;
  }
}

// What the host sends, in writes: the bytes and the speed the phone reads them at.
struct Write {
  std::string hex;
  unsigned baud;
};

struct EngineCase {
  const char* name;
  std::vector<Write> writes;
  std::size_t replies;  // reply pieces handed out
  const char* failure;  // "" while the host follows the trace
  // Names the request still awaited when the writes end. It is empty when the trace was played to
  // its end, but also after a failure, so it has to be read together with the failure.
  const char* unfinished;
};

class ReplayEngineCase : public ::testing::TestWithParam<EngineCase> {};

TEST_P(ReplayEngineCase, FollowsOrNamesTheLine) {
  const EngineCase& c = GetParam();
  ReplayEngine engine(Script());
  std::vector<PhoneReply> replies;
  for (const Write& write : c.writes) {
    const Bytes bytes = Hex(write.hex);
    engine.Receive(bytes.data(), bytes.size(), write.baud, replies);
  }
  EXPECT_EQ(c.replies, replies.size());
  // After a mismatch the text shows what arrived since the request began, not just the last write:
  // "0201" followed by "0499" is reported as 02010499.
  EXPECT_EQ(c.failure, engine.Failure());
  EXPECT_EQ(c.unfinished, engine.Unfinished());
}

// The third argument makes each case's name part of its test name, so the names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayEngineCase,
    ::testing::Values(
        EngineCase{"RequestsInPiecesAndTwoInOneWrite",
                   {{"4154", 57600}, {"0D020103", 57600}, {"14", 57600}},
                   3,
                   "",
                   "line 7: expected 010A0BC03131353230300DD22B got nothing"},
        EngineCase{"WholeSession",
                   {{"41540D", 57600},
                    {"02010314", 57600},
                    {"010A0BC03131353230300DD22B", 57600},
                    {"05010414", 115200},
                    {"05010407", 115200}},
                   4,
                   "",
                   ""},
        // Read after the host set 115200 for its next request: still the speed switch's.
        EngineCase{"SpeedOfTheNextRequest",
                   {{"41540D", 57600}, {"02010314", 57600}, {"010A0BC03131353230300DD22B", 115200}},
                   4,
                   "",
                   "line 9: expected 05010414 got nothing"},
        EngineCase{"AnotherRequest",
                   {{"41540D", 57600}, {"0501040D", 57600}},
                   2,
                   "line 5: expected 02010314 got 0501040D",
                   ""},
        EngineCase{"DiffersMidRequest",
                   {{"41540D", 57600}, {"0201", 57600}, {"0499", 57600}},
                   2,
                   "line 5: expected 02010314 got 02010499",
                   ""},
        EngineCase{"AnotherSpeed",
                   {{"41540D", 19200}},
                   0,
                   "line 2: expected 41540D at 57600 baud got 41540D at 19200 baud",
                   ""},
        EngineCase{"PastTheEnd",
                   {{"41540D", 57600},
                    {"02010314", 57600},
                    {"010A0BC03131353230300DD22B", 57600},
                    {"05010414", 115200},
                    {"0501040700", 115200}},
                   4,
                   "line 12: expected the end of the trace got 00",
                   ""},
        // Nothing more is taken once off the way, not even the request that was expected.
        EngineCase{"NothingAfterAFailure",
                   {{"41", 57600}, {"00", 57600}, {"41540D", 57600}},
                   0,
                   "line 2: expected 41540D got 4100",
                   ""},
        EngineCase{"LastByteDiffers",
                   {{"41540D", 57600}, {"02010314", 57600}, {"010A0BC03131353230300DD22C", 57600}},
                   3,
                   "line 7: expected 010A0BC03131353230300DD22B got 010A0BC03131353230300DD22C",
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayEngine, RepliesKeepTheirPiecesAndPaceFromTheRequest) {
  ReplayEngine engine(Script());
  std::vector<PhoneReply> replies;
  const Bytes at = Hex("41540D");
  engine.Receive(at.data(), at.size(), 57600, replies);
  ASSERT_EQ(2u, replies.size());
  EXPECT_EQ(Hex("41540D0D0A4F"), replies[0].bytes);
  EXPECT_EQ(std::chrono::microseconds(2000), replies[0].delay);
  EXPECT_EQ(Hex("4B0D0A"), replies[1].bytes);
  // Both delays run from the request, as in the script. Whoever sends the pieces must not add them
  // up, or the second would leave after 4500 microseconds instead of 2500.
  EXPECT_EQ(std::chrono::microseconds(2500), replies[1].delay);
}

TEST(ReplayEngine, ShortHexCutsAfterSixteenBytes) {
  EXPECT_EQ("", phone::ShortHex({}));
  // Sixteen bytes are still shown whole; the dots come only with the seventeenth, so a text
  // without them is complete.
  EXPECT_EQ("000102030405060708090A0B0C0D0E0F",
            phone::ShortHex(Hex("000102030405060708090A0B0C0D0E0F")));
  EXPECT_EQ("000102030405060708090A0B0C0D0E0F...",
            phone::ShortHex(Hex("000102030405060708090A0B0C0D0E0F10")));
}

}  // namespace
}  // namespace phone_test
