// A port's name as users, the setup page and port list entries give it: read in one place.

#include "platform/port_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::PortName;

TEST(PortName, ReadsEveryFormAPortComesIn) {
  const struct {
    const char* text;
    const char* name;
    const char* withColon;
    const char* description;
    const char* devicePath;
  } cases[] = {
      {"/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0", "", "/dev/ttyUSB0"},
      {"COM1", "COM1", "COM1", "", "/dev/ttyS0"},
      {"COM1:", "COM1", "COM1:", "", "/dev/ttyS0"},
      {"com12", "com12", "com12", "", "/dev/ttyS11"},
      {"COM3: \\Device\\Serial2", "COM3", "COM3:", "\\Device\\Serial2", "/dev/ttyS2"},
      {"/dev/pts/4: virtual phone: 2", "/dev/pts/4", "/dev/pts/4:", "virtual phone: 2",
       "/dev/pts/4"},
      {"/dev/ttyS0: serial (the system console)", "/dev/ttyS0",
       "/dev/ttyS0:", "serial (the system console)", "/dev/ttyS0"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    const PortName port = PortName::Parse(c.text);
    EXPECT_EQ(port.Name(), c.name) << c.text;
    EXPECT_EQ(port.NameWithColon(), c.withColon) << c.text;
    EXPECT_EQ(port.Description(), c.description) << c.text;
    EXPECT_EQ(port.DevicePath(), c.devicePath) << c.text;
  }
}

TEST(PortName, AnEntryReadsBackAsItsDeviceWhenItCanBeNamed) {
  const std::string entry = PortName::Entry("/dev/ttyUSB1", "FT232R USB UART (FTDI)");
  EXPECT_EQ(entry, "/dev/ttyUSB1: FT232R USB UART (FTDI)");
  EXPECT_EQ(PortName::Parse(entry).Name(), "/dev/ttyUSB1");
  EXPECT_TRUE(PortName::CanBeNamed("/dev/ttyUSB1"));
  EXPECT_FALSE(PortName::CanBeNamed("/tmp/with:colon"));
}

TEST(PortName, IsNamedByItsNameWithOrWithoutTheColon) {
  const PortName port = PortName::Parse("COM12: \\Device\\Serial11");
  EXPECT_TRUE(port.IsNamedBy("COM12"));
  EXPECT_TRUE(port.IsNamedBy("COM12:"));
  EXPECT_FALSE(port.IsNamedBy("COM1"));
  EXPECT_FALSE(port.IsNamedBy("COM120"));
  EXPECT_FALSE(port.IsNamedBy("com12"));
  EXPECT_FALSE(port.IsNamedBy("COM12::"));
}

}  // namespace
