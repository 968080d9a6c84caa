// A phone a killed run left in BFB mode, at each speed it can be left at: found by its ping,
// sent back with the leave frame, and then answering AT; a phone in AT mode is not mistaken
// for one. The port gets back the speed it had.

#include "bfb/stranded_phone.h"

#include <gtest/gtest.h>

#include "phone_line.h"
#include "serial/tat_command.h"

namespace protocol_testing {
namespace {

TEST(ReturnStrandedPhone, FindsThePhoneAtItsSpeedAndSendsItBack) {
  struct Case {
    const char* name;
    bool inBfbMode;
    unsigned speed;  // where the phone listens in BFB mode
    std::int32_t found;
  };
  const Case cases[] = {
      {"after the speed switch", true, 115200, 115200},
      {"after at^sbfb=1", true, 57600, 57600},
      {"an old phone", true, 19200, 19200},
      {"in AT mode", false, 57600, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone::PhoneOptions options;
    options.startBfb = c.inBfbMode;
    options.startBfbBaud = c.speed;
    PhoneLine line(options, 57600);
    ASSERT_TRUE(line.Started());
    ASSERT_TRUE(line.port.OpenPort());

    const StrandedPhone stranded = ReturnStrandedPhone(line.port, line.ui);

    EXPECT_EQ(stranded.baudRate, c.found);
    EXPECT_EQ(stranded.returned, c.inBfbMode);
    EXPECT_EQ(static_cast<bool>(stranded), c.inBfbMode);
    EXPECT_EQ(line.port.BaudRate(), 57600) << "the port's speed given back";
    EXPECT_EQ(line.TtySpeed(), 57600u);
    EXPECT_TRUE(line.port.ProbeAT()) << "the phone answers in AT mode afterwards";
    EXPECT_TRUE(line.ui.AllMessages().empty());
  }
}

}  // namespace
}  // namespace protocol_testing
