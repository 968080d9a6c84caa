// AT mode over the pty: the reply layout byte for byte, noise, case, the switch to BFB mode,
// an old phone that hears only one speed, and a host that closes and reopens the device.

#include <gtest/gtest.h>

#include "phone/virtual_phone.h"
#include "scripted_host.h"

namespace phone_test {
namespace {

using phone::PhoneMode;
using phone::PhoneOptions;
using phone::VirtualPhone;

// Sends `sent` and expects exactly `expected` back, nothing before and nothing after.
void ExpectExchange(VirtualPhone& phone, ScriptedHost& host, const std::string& sent,
                    const std::string& expected, const std::string& name) {
  host.Send(sent);
  // An empty expectation skips the read, which leaves the check below to prove that the phone
  // stayed silent.
  if (!expected.empty()) {
    EXPECT_EQ(host.Read(expected.size()), expected) << name;
  }
  // Whatever comes beyond the expected bytes fails here. Hex keeps control characters readable in
  // the failure message.
  EXPECT_EQ(Hex(Settle(phone, host)), "") << name << ": bytes after the reply";
}

// A reply is the echo with its carriage return, then each part wrapped in CR LF on both sides.
// "AT+CGMM\r" thus gives the echo, "\r\nS55\r\n" and "\r\nOK\r\n", with a blank line between value
// and OK.
TEST(AtMode, RepliesInTheLayoutTheHostCutsFrom) {
  PhoneOptions options;
  options.model = "S55";
  options.revision = "42,ab";
  VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath());
  struct Case {
    const char* name;
    std::string sent;
    std::string expected;
  };
  // The cases share one phone and run in order, so a line that left bytes behind would spoil the
  // reply to the next one.
  const Case cases[] = {
      {"probe", "AT\r", "AT\r\r\nOK\r\n"},
      {"model", "AT+CGMM\r", "AT+CGMM\r\r\nS55\r\n\r\nOK\r\n"},
      {"revision with its comma part", "AT+CGMR\r", "AT+CGMR\r\r\n42,ab\r\n\r\nOK\r\n"},
      {"lower case, echoed as sent", "at+cgmm\r", "at+cgmm\r\r\nS55\r\n\r\nOK\r\n"},
      {"mixed case", "aT+cGmR\r", "aT+cGmR\r\r\n42,ab\r\n\r\nOK\r\n"},
      {"unknown command", "AT+CGSN\r", "AT+CGSN\r\r\nERROR\r\n"},
      {"known command with more after it", "ATZ\r", "ATZ\r\r\nERROR\r\n"},
      {"noise before the command is not echoed",
       "\x02\x01\x03\x14"
       "AT\r",
       "AT\r\r\nOK\r\n"},
      {"a lone A in the noise", "xA.AT\r", "AT\r\r\nOK\r\n"},
      {"line feed left from the last line", "\nAT+CGMM\r", "AT+CGMM\r\r\nS55\r\n\r\nOK\r\n"},
      {"a line without AT gets nothing", ".\r", ""},
  };
  for (const auto& c : cases) ExpectExchange(phone, host, c.sent, c.expected, c.name);
  // The noise case held a complete BFB ping, 02 01 03 14, and even that must not move the phone
  // out of AT mode.
  EXPECT_EQ(phone.Mode(), PhoneMode::kAt);
}

TEST(AtMode, SwitchToBfbAcknowledgesThenListensAt57600) {
  VirtualPhone phone;
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath(), B115200);  // AT mode hears any speed
  // Zero means that no single speed is fixed, which is why the switch sent at 115200 is heard.
  EXPECT_EQ(phone.ListeningBaud(), 0u);
  ExpectExchange(phone, host, "at^sbfb=1\r", "at^sbfb=1\r\r\nOK\r\n", "switch");
  EXPECT_EQ(phone.Mode(), PhoneMode::kBfb);
  EXPECT_EQ(phone.ListeningBaud(), 57600u);
  ExpectExchange(phone, host, FromHex("02010314"), "", "ping at 115200");
  // The same ping is answered once the speeds agree, so the silence before came from the speed and
  // not from the frame.
  host.SetSpeed(B57600);
  ExpectExchange(phone, host, FromHex("02010314"), FromHex("02020014AA"), "ping at 57600");
}

// One write holds both the command and a ping. The phone has to change its way of reading right
// after the carriage return; if the rest still counted as AT text, the ping would be lost. The
// host is at 57600 from the start because the frame needs that speed.
TEST(AtMode, BytesAfterTheSwitchInTheSameWriteAreFrames) {
  VirtualPhone phone;
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath(), B57600);
  ExpectExchange(phone, host, "AT^SBFB=1\r" + FromHex("02010314"),
                 "AT^SBFB=1\r\r\nOK\r\n" + FromHex("02020014AA"), "switch and ping");
}

TEST(AtMode, AnOldPhoneHearsOnlyItsOwnSpeed) {
  PhoneOptions options;
  options.atBaud = 19200;
  VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath(), B57600);
  ExpectExchange(phone, host, "AT\r", "", "AT at 57600");
  ExpectExchange(phone, host, "at^sbfb=1\r", "", "switch at 57600");
  // A switch command that was not heard must leave the mode alone, not just go unanswered.
  EXPECT_EQ(phone.Mode(), PhoneMode::kAt);
  host.SetSpeed(B19200);
  ExpectExchange(phone, host, "AT\r", "AT\r\r\nOK\r\n", "AT at 19200");
  ExpectExchange(phone, host, "at^sbfb=1\r", "at^sbfb=1\r\r\nOK\r\n", "switch at 19200");
  // The speed in atBaud binds AT mode only: BFB mode begins at 57600 even though the switch came
  // at 19200.
  EXPECT_EQ(phone.ListeningBaud(), 57600u);
}

TEST(AtMode, TheHostMayCloseAndReopenTheDevice) {
  VirtualPhone phone;
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath());
  for (int round = 0; round < 3; ++round) {
    ExpectExchange(phone, host, "AT\r", "AT\r\r\nOK\r\n", "round " + std::to_string(round));
    // Rounds 1 and 2 talk over a reopened device, so a phone that gave up when the host closed
    // would fail there.
    host.Reopen();
  }
}

}  // namespace
}  // namespace phone_test
