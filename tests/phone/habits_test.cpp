// The habits of real phones and cables that the switch to BFB mode brings: frames lost while
// the switch is under way, and the noise a switch leaves on the line. (What the habits of time
// cost is the benchmarks' to measure; the command line's cases run under each in tests/cli.)

#include <gtest/gtest.h>

#include "phone/virtual_phone.h"
#include "scripted_host.h"

namespace phone_test {
namespace {

constexpr char kPingHex[] = "02010314";
constexpr char kPingAnswerHex[] = "02020014AA";
constexpr char kLeaveHex[] = "060A0C61745E737177653D320D0A";
const std::string kSwitchOk = "at^sbfb=1\r\r\nOK\r\n";

TEST(Habits, FramesHeardWhileTheSwitchIsUnderWayAreLost) {
  phone::PhoneOptions options;
  options.habits.bfbSwitchMs = 300;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath());
  host.Send("at^sbfb=1\r");
  ASSERT_EQ(host.ReadUntil("OK\r\n"), kSwitchOk);

  host.SendHex(kPingHex);
  EXPECT_EQ(Hex(Settle(phone, host)), "") << "answered during the switch";
  EXPECT_TRUE(phone.WaitForTrace(std::string("NOISE 57600 ") + kPingHex, kGuard));
  // Once the switch is over the same ping is answered; asked until then.
  std::string answer;
  const auto deadline = std::chrono::steady_clock::now() + kGuard;
  while (answer.empty() && std::chrono::steady_clock::now() < deadline) {
    host.SendHex(kPingHex);
    answer = Hex(Settle(phone, host));
  }
  EXPECT_EQ(answer, kPingAnswerHex);
}

TEST(Habits, ASwitchLeavesNoiseOnTheLineEachWay) {
  phone::PhoneOptions options;
  options.habits.noiseAfterSwitch = true;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath());
  host.Send("at^sbfb=1\r");
  ASSERT_EQ(host.ReadUntil("OK\r\n"), kSwitchOk);
  EXPECT_EQ(Hex(Settle(phone, host)), "00");
  host.SendHex(kPingHex);
  EXPECT_EQ(Hex(host.Read(5)), kPingAnswerHex) << "the noise is not in the frames' way";
  host.SendHex(kLeaveHex);
  EXPECT_EQ(Hex(Settle(phone, host)), "020200");
  EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
}

TEST(Habits, AreOffUnlessAsked) {
  phone::VirtualPhone phone;
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath());
  host.Send("at^sbfb=1\r");
  ASSERT_EQ(host.ReadUntil("OK\r\n"), kSwitchOk);
  host.SendHex(kPingHex);
  EXPECT_EQ(Hex(host.Read(5)), kPingAnswerHex);
  host.SendHex(kLeaveHex);
  EXPECT_EQ(Hex(Settle(phone, host)), "");
}

}  // namespace
}  // namespace phone_test
