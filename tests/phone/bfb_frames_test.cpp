// BFB mode over the pty: every request frame and its answer byte for byte, the speed switch,
// the leave frame, and frames that arrive in pieces, after garbage or with a lying length.

#include <gtest/gtest.h>

#include "phone/virtual_phone.h"
#include "scripted_host.h"

namespace phone_test {
namespace {

using phone::PhoneMode;
using phone::PhoneOptions;
using phone::VirtualPhone;

// A picture that is black but for its first and last pixel, so that the memory reads below
// can state their bytes: 0x123 at (0, 0) and 0xFFF at (100, 79), words LSB first.
Picture MarkedPicture() {
  Picture p(101, 80);
  p.SetPixel(0, 0, {17, 34, 51});
  p.SetPixel(100, 79, {255, 255, 255});
  return p;
}

std::string Zeros(int bytes) { return std::string(2 * static_cast<std::size_t>(bytes), '0'); }

TEST(BfbFrames, EveryRequestGetsItsAnswer) {
  PhoneOptions options;
  options.startBfb = true;
  options.picture = MarkedPicture();
  VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath(), B57600);

  struct Step {
    const char* name;
    speed_t speed;
    std::string request;  // hex
    std::string answer;   // hex; empty: no answer
    PhoneMode modeAfter;
    unsigned listeningAfter;
  };
  const auto kBfb = PhoneMode::kBfb;
  const Step steps[] = {
      {"ping", B57600, "02010314", "02020014AA", kBfb, 57600},
      {"open check", B57600, "02070502040000000100", "02020002FA", kBfb, 57600},
      {"display type", B57600, "05010414", "0502071422", kBfb, 57600},
      {"buffer address", B57600, "05010407", "050500072C1B0A00", kBfb, 57600},
      {"redirect display", B57600, "0501040D", "0502070D00", kBfb, 57600},
      {"restore display", B57600, "0501040E", "0502070E00", kBfb, 57600},
      {"first block of the buffer", B57600, "020705022C1B0A001F00",
       "02202202"
       "2301" +
           Zeros(29),
       kBfb, 57600},
      {"last pixel of the buffer", B57600, "020705024A5A0A000200", "02030102FF0F", kBfb, 57600},
      {"a read of nothing", B57600, "020705022C1B0A000000", "02010302", kBfb, 57600},
      {"speed switch, acknowledged at the old speed", B57600, "010A0BC03131353230300DD22B",
       "010A0BCC3131353230300DD22B", kBfb, 115200},
      {"the old speed is noise now", B57600, "02010314", "", kBfb, 115200},
      {"ping at the new speed", B115200, "02010314", "02020014AA", kBfb, 115200},
      {"an unknown service gets nothing", B115200, "05010415", "", kBfb, 115200},
      {"leave frame: no answer", B115200, "060A0C61745E737177653D320D0A", "", PhoneMode::kAt, 0},
      {"no ping answer in AT mode", B115200, "02010314", "", PhoneMode::kAt, 0},
      {"AT is answered again", B115200, Hex("AT\r"), Hex("AT\r\r\nOK\r\n"), PhoneMode::kAt, 0},
  };
  for (const auto& s : steps) {
    host.SetSpeed(s.speed);
    host.SendHex(s.request);
    if (!s.answer.empty()) {
      EXPECT_EQ(Hex(host.Read(s.answer.size() / 2)), s.answer) << s.name;
    }
    EXPECT_EQ(Hex(Settle(phone, host)), "") << s.name << ": more than the answer";
    EXPECT_EQ(phone.Mode(), s.modeAfter) << s.name;
    EXPECT_EQ(phone.ListeningBaud(), s.listeningAfter) << s.name;
  }
  // The leave frame was taken whole, its line feed beyond the length byte included.
  EXPECT_TRUE(phone.WaitForTrace("RX 115200 060A0C61745E737177653D320D0A", kGuard));
  for (const auto& line : phone.TraceLines())
    EXPECT_EQ(line.find("NOISE 115200 0A"), std::string::npos) << line;
}

TEST(BfbFrames, DisplayTypeAndAddressAreThePhonesOwn) {
  PhoneOptions options;
  options.startBfb = true;
  options.displayType = 0xA3;
  options.bufferAddress = 0x123456;
  options.depth = phone::ColorDepth::k256;
  VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath(), B57600);
  host.SendHex("05010414");
  EXPECT_EQ(Hex(host.Read(5)), "05020714A3");
  host.SendHex("05010407");
  EXPECT_EQ(Hex(host.Read(8)), "0505000756341200");
  // Memory reads come from the buffer at the phone's own address.
  host.SendHex("02070502563412001F00");
  const std::string reply = host.Read(35);
  const std::vector<std::uint8_t> buffer = phone.DisplayBuffer();
  ASSERT_EQ(buffer.size(), 8080u);
  EXPECT_EQ(reply.substr(0, 4), FromHex("02202202"));
  EXPECT_EQ(reply.substr(4), std::string(buffer.begin(), buffer.begin() + 31));
}

TEST(BfbFrames, GarbagePiecesAndLyingLengthsDoNotStopThePhone) {
  PhoneOptions options;
  options.startBfb = true;
  VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath(), B57600);

  host.SendHex(
      "FF0013"
      "0201");  // garbage, then half a ping
  EXPECT_EQ(Hex(Settle(phone, host)), "");
  host.SendHex("0314");
  EXPECT_EQ(Hex(host.Read(5)), "02020014AA");

  // A header that promises 7 bytes, then a whole ping: answered once the promise has gone
  // unkept for the idle time, well inside a host's 100 ms read window.
  const auto sent = std::chrono::steady_clock::now();
  host.SendHex(
      "020705"
      "02010314");
  EXPECT_EQ(Hex(host.Read(5)), "02020014AA");
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace phone_test
