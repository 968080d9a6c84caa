// The --json output: what scripts read, with the keys the man page documents.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/json_text.h"

namespace cli_testing {
namespace {

TEST(JsonText, EscapesWhatJsonRequires) {
  struct Case {
    std::string text;
    const char* json;
  };
  for (const Case& c :
       {Case{"M\xC3\xBCnchen", "\"M\xC3\xBCnchen\""},
        Case{"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""}, Case{"a\nb\tc", "\"a\\nb\\tc\""},
        Case{std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        Case{std::string("a\0b", 3), "\"a\\u0000b\""}})
    EXPECT_EQ(JsonString(c.text), c.json);
  // The literal "x" must come out as a string: a plain character pointer converts to bool more
  // readily than to std::string, which would print true here.
  EXPECT_EQ(JsonObject().Add("on", true).AddNull("none").Add("text", "x").Text(),
            "{\"on\":true,\"none\":null,\"text\":\"x\"}");
  EXPECT_EQ(JsonArray({}), "[]");
}

TEST(PortsJson, ListsEachPortWithItsKindInTheListsOrder) {
  using platform::PortKind;
  // Deliberately not in the expected order, so output that merely followed the input would fail.
  // The expected list runs by device path, with ttyS0 before ttyUSB0.
  const std::vector<platform::SerialPortInfo> ports = {
      {"/dev/ttyUSB0", "FT232R USB UART (FTDI)", PortKind::kUsb},
      {"/dev/rfcomm0", "Bluetooth 00:11:22:33:44:55 channel 1", PortKind::kBluetooth},
      {"/dev/pts/7", "virtual phone", PortKind::kVirtualPhone},
      {"/dev/ttyS0", "serial8250", PortKind::kBuiltIn},
  };
  EXPECT_EQ(PortListJson(ports),
            "[{\"device\":\"/dev/pts/7\",\"description\":\"virtual phone\","
            "\"kind\":\"virtual-phone\"},"
            "{\"device\":\"/dev/rfcomm0\",\"description\":\"Bluetooth 00:11:22:33:44:55 "
            "channel 1\",\"kind\":\"bluetooth\"},"
            "{\"device\":\"/dev/ttyS0\",\"description\":\"serial8250\",\"kind\":\"built-in\"},"
            "{\"device\":\"/dev/ttyUSB0\",\"description\":\"FT232R USB UART (FTDI)\","
            "\"kind\":\"usb\"}]");
  EXPECT_EQ(PortListJson({}), "[]");
}

}  // namespace
}  // namespace cli_testing
