// The faster lines over the pty: a speed frame for 230400 or 460800 acknowledged (CC) and the
// phone's side of the line switched, or refused (CF) above the phone's --max-speed with the
// phone staying where it was; the program's --max-speed and --start-bfb-baud words.

#include <gtest/gtest.h>

#include "phone/phone_command_line.h"
#include "phone/virtual_phone.h"
#include "scripted_host.h"

namespace phone_test {
namespace {

using phone::PhoneMode;
using phone::PhoneOptions;
using phone::VirtualPhone;

constexpr char k115200[] = "010A0BC03131353230300DD22B";
constexpr char k230400[] = "010A0BC03233303030300F902B";
constexpr char k460800[] = "010A0BC03436303030304A902B";

// The frame with another command byte: CC taken, CF refused.
std::string Answer(std::string frame, const char* command) {
  frame.replace(6, 2, command);
  return frame;
}

TEST(FastLine, SpeedFramesAreTakenUpToTheMaximumAndRefusedAbove) {
  struct Case {
    const char* name;
    unsigned maxSpeed;
    const char* frame;
    bool taken;
    unsigned listeningAfter;
    speed_t pingSpeed;  // where a ping is answered afterwards
  };
  const Case cases[] = {
      {"460800 on a phone that takes it", 460800, k460800, true, 460800, B460800},
      {"230400 on a phone that takes it", 460800, k230400, true, 230400, B230400},
      {"230400 up to its maximum", 230400, k230400, true, 230400, B230400},
      {"460800 above its maximum", 230400, k460800, false, 57600, B57600},
      {"460800 on a phone of 115200 only", 115200, k460800, false, 57600, B57600},
      {"230400 on a phone of 115200 only", 115200, k230400, false, 57600, B57600},
      {"115200 on a phone of 115200 only", 115200, k115200, true, 115200, B115200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneOptions options;
    options.startBfb = true;
    options.maxSpeed = c.maxSpeed;
    VirtualPhone phone(options);
    ASSERT_TRUE(phone.Start());
    ScriptedHost host(phone.DevicePath(), B57600);

    host.SendHex(c.frame);
    EXPECT_EQ(Hex(host.Read(13)), Answer(c.frame, c.taken ? "CC" : "CF"));
    EXPECT_EQ(Hex(Settle(phone, host)), "") << "more than the answer";
    EXPECT_EQ(phone.Mode(), PhoneMode::kBfb);
    EXPECT_EQ(phone.ListeningBaud(), c.listeningAfter);
    host.SetSpeed(c.pingSpeed);
    host.SendHex("02010314");
    EXPECT_EQ(Hex(host.Read(5)), "02020014AA");
  }
}

TEST(FastLine, TheProgramTakesTheFasterLinesAndNoOtherMaximum) {
  struct Case {
    std::vector<std::string> arguments;
    bool accepted;
    unsigned maxSpeed;
    unsigned startBfbBaud;
  };
  const Case cases[] = {
      {{}, true, 460800, 57600},
      {{"--max-speed", "115200"}, true, 115200, 57600},
      {{"--max-speed=230400"}, true, 230400, 57600},
      {{"--max-speed", "57600"}, false, 0, 0},
      {{"--max-speed", "921600"}, false, 0, 0},
      {{"--start-bfb-baud", "460800"}, true, 460800, 460800},
      {{"--start-bfb-baud", "230400"}, true, 460800, 230400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? std::string("no option") : c.arguments[0]);
    const phone::PhoneCommandLine line = phone::ParsePhoneCommandLine(c.arguments);
    EXPECT_EQ(line.error.empty(), c.accepted) << line.error;
    if (!c.accepted) continue;
    EXPECT_EQ(line.options.maxSpeed, c.maxSpeed);
    EXPECT_EQ(line.options.startBfbBaud, c.startBfbBaud);
  }
}

}  // namespace
}  // namespace phone_test
