// The port a run takes when the user names none: from the environment, the one cable, or
// the one built-in port; never a guess among several.

#include "platform/port_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_sysfs.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using platform::ChoosePort;
using platform::PortChoice;
using platform::PortKind;
using platform::SerialPortInfo;

namespace {

const SerialPortInfo kPl2303{"/dev/ttyUSB0", "Prolific PL2303", PortKind::kUsb};
const SerialPortInfo kFtdi{"/dev/ttyUSB1", "FT232R USB UART (FTDI)", PortKind::kUsb};
const SerialPortInfo kRfcomm{"/dev/rfcomm0", "Bluetooth 00:1a:2b:3c:4d:5e channel 1",
                             PortKind::kBluetooth};
const SerialPortInfo kVirtual{"/tmp/pts/7", "virtual phone", PortKind::kVirtualPhone};
const SerialPortInfo kCom1{"/dev/ttyS0", "serial8250", PortKind::kBuiltIn};
const SerialPortInfo kCom2{"/dev/ttyS1", "serial8250", PortKind::kBuiltIn};
const SerialPortInfo kNoName{"/dev/ttymxc0", "", PortKind::kBuiltIn};
const SerialPortInfo kConsole{"/dev/ttyS0", "serial8250", PortKind::kBuiltIn, "the system console"};
const SerialPortInfo kGetty{"/dev/ttyS1", "serial8250", PortKind::kBuiltIn,
                            "a login (agetty, process 512)"};
const SerialPortInfo kConsoleOnUsb{"/dev/ttyUSB2", "FT232R USB UART (FTDI)", PortKind::kUsb,
                                   "the system console"};

// Keeps the order of the ports, so comparing the result also checks how the candidates are sorted.
std::vector<std::string> Paths(const std::vector<SerialPortInfo>& ports) {
  std::vector<std::string> paths;
  for (const SerialPortInfo& port : ports) paths.push_back(port.path);
  return paths;
}

// The environment is asked first, then the cables, then the built-in ports. More than one port at
// the deciding step means no choice, with the candidates listed by path. Of ttyS0, ttyUSB1,
// rfcomm0 and ttyUSB0, for example, the three cables are returned in sorted order and ttyS0 is
// left out.
TEST(PortChoice, TakesTheEnvironmentsPortOrThePlainlyOneCable) {
  const struct {
    const char* name;
    std::vector<SerialPortInfo> ports;
    // In the rows, {} leaves this unset while "" is a variable set to nothing; both must lead to
    // the same search among the ports.
    std::optional<std::string> environment;
    std::string device;
    std::string reason;
    std::vector<std::string> candidates;
  } cases[] = {
      {"one adapter",
       {kCom1, kPl2303},
       {},
       "/dev/ttyUSB0",
       "using /dev/ttyUSB0 (Prolific PL2303)",
       {}},
      {"one Bluetooth link",
       {kRfcomm, kCom1, kCom2},
       {},
       "/dev/rfcomm0",
       "using /dev/rfcomm0 (Bluetooth 00:1a:2b:3c:4d:5e channel 1)",
       {}},
      {"one virtual phone", {kVirtual}, {}, "/tmp/pts/7", "using /tmp/pts/7 (virtual phone)", {}},
      {"an empty variable counts as unset",
       {kFtdi},
       "",
       "/dev/ttyUSB1",
       "using /dev/ttyUSB1 (FT232R USB UART (FTDI))",
       {}},
      {"the environment wins over the one cable",
       {kPl2303, kFtdi},
       "/dev/ttyUSB1",
       "/dev/ttyUSB1",
       "using /dev/ttyUSB1 (FT232R USB UART (FTDI), from TARNVIK_PORT)",
       {}},
      {"the environment may name a port nobody lists",
       {kPl2303},
       "/dev/pts/3",
       "/dev/pts/3",
       "using /dev/pts/3 (from TARNVIK_PORT)",
       {}},
      {"the only built-in port, when there is no cable",
       {kCom1},
       {},
       "/dev/ttyS0",
       "using /dev/ttyS0 (serial8250, the only serial port)",
       {}},
      {"a built-in port without a name",
       {kNoName},
       {},
       "/dev/ttymxc0",
       "using /dev/ttymxc0 (the only serial port)",
       {}},
      {"two cables: no guess",
       {kCom1, kFtdi, kRfcomm, kPl2303},
       {},
       "",
       "several ports could be the phone's cable",
       {"/dev/rfcomm0", "/dev/ttyUSB0", "/dev/ttyUSB1"}},
      {"a cable and a virtual phone: no guess",
       {kVirtual, kPl2303},
       {},
       "",
       "several ports could be the phone's cable",
       {"/dev/ttyUSB0", "/tmp/pts/7"}},
      {"two built-in ports and no cable: no guess",
       {kCom2, kCom1},
       {},
       "",
       "several ports could be the phone's cable",
       {"/dev/ttyS0", "/dev/ttyS1"}},
      {"no port at all", {}, {}, "", "no serial port found that could be the phone's cable", {}},
  };
  for (const auto& c : cases) {
    const PortChoice choice = ChoosePort(c.ports, c.environment);
    EXPECT_EQ(choice.device, c.device) << c.name;
    EXPECT_EQ(choice.Chosen(), !c.device.empty()) << c.name;
    EXPECT_EQ(choice.reason, c.reason) << c.name;
    // Empty both when a port was chosen and when none was found; the reason tells the two apart.
    EXPECT_EQ(Paths(choice.candidates), c.candidates) << c.name;
  }
}

// A port the system uses is never taken by itself, even as the only one; the choice says which
// were passed over and why. The user may still name one.
TEST(PortChoice, NeverTakesAPortTheSystemUses) {
  const struct {
    const char* name;
    std::vector<SerialPortInfo> ports;
    std::optional<std::string> environment;
    std::string device;
    std::vector<std::string> passedOver;
  } cases[] = {
      {"the console alone", {kConsole}, {}, "", {"/dev/ttyS0"}},
      {"the console and a getty", {kGetty, kConsole}, {}, "", {"/dev/ttyS0", "/dev/ttyS1"}},
      {"a console on a USB adapter", {kConsoleOnUsb}, {}, "", {"/dev/ttyUSB2"}},
      {"the other built-in port", {kConsole, kCom2}, {}, "/dev/ttyS1", {}},
      {"a cable beside the console", {kConsole, kPl2303, kConsoleOnUsb}, {}, "/dev/ttyUSB0", {}},
      {"named by the environment", {kConsole}, "/dev/ttyS0", "/dev/ttyS0", {}},
  };
  for (const auto& c : cases) {
    const PortChoice choice = ChoosePort(c.ports, c.environment);
    EXPECT_EQ(choice.device, c.device) << c.name;
    EXPECT_EQ(Paths(choice.passedOver), c.passedOver) << c.name;
    if (!choice.Chosen()) {
      EXPECT_EQ(choice.reason, "no serial port found that could be the phone's cable") << c.name;
    }
  }
}

// The registry's view of a machine with a serial console and a USB cable: the cable wins.
TEST(PortChoice, ACableWinsOverTheSerialConsoleOfARealTree) {
  testing_support::ScratchFolder temp;
  testing_support::FakeSysfs sys(temp.Path() / "sys");
  const fs::path uart = sys.Device("platform/serial8250");
  sys.Bind(uart, "platform", "serial8250");
  sys.Tty("ttyS0", uart, {{"type", "4"}, {"uevent", "DEVNAME=ttyS0"}});
  // The second folder is never created, so the registry has to cope with its absence, and the
  // ports come from the fake tree alone.
  const platform::PortRegistry registry(sys.Root().string(), (temp.Path() / "none").string());
  // With no cable in the tree yet, the console is the only port and gets chosen. This shows that
  // the registry lists it, so that the later result is a real preference.
  EXPECT_EQ(ChoosePort(registry.Ports(), std::nullopt).device, "/dev/ttyS0");

  sys.Device("pci0000:00/usb1/1-1",
             {{"idVendor", "067b"}, {"product", "PL2303"}, {"manufacturer", "Prolific"}});
  // The tree follows the kernel's layout for USB: the driver and the tty belong to the interface,
  // while product and manufacturer stand in the device folder above it. The registry has to climb
  // one level to build the name.
  const fs::path plIf = sys.Device("pci0000:00/usb1/1-1/1-1:1.0", {{"bInterfaceNumber", "00"}});
  sys.Bind(plIf, "usb", "pl2303");
  sys.Tty("ttyUSB0", plIf, {{"uevent", "DEVNAME=ttyUSB0"}});
  // The same registry is asked again after the tree has grown, so Ports() must read the folders
  // anew on each call; a list kept from the first call would still give ttyS0.
  const PortChoice choice = ChoosePort(registry.Ports(), std::nullopt);
  EXPECT_EQ(choice.device, "/dev/ttyUSB0");
  EXPECT_EQ(choice.reason, "using /dev/ttyUSB0 (PL2303 (Prolific))");
}

}  // namespace
