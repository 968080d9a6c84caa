#pragma once
// PortRegistry: the serial ports this system knows, each with a name a person recognises.
//
// Two sources, read afresh at every call and never opened or probed:
// - The ttys of the kernel (<sysfs>/class/tty). A tty without a `device` link is virtual
//   (consoles, ptmx) and left out, as is a ttyS* whose `type` is 0 (a slot with no UART). The
//   device path is /dev/ plus the tty's DEVNAME. The description is the USB product string,
//   followed by " - <interface>" when the interface names itself and " (<manufacturer>)" when
//   the manufacturer is known; without a product string, the name of the driver. Bluetooth
//   serial links (rfcomm*) count whether connected or not (a bound link that is not connected
//   has no `device` link), described by their own remote address and channel:
//   "Bluetooth 00:11:22:33:44:55 channel 1".
// - The ports that running virtual phones announce: the symbolic links of the announced-ports
//   folder (see port_folder.h), link name = description, link target = device path. The folder
//   counts only while it is private to this user; a dangling link, a target that is no tty
//   (by its device number, as /proc/tty/drivers lists them) and a target whose path holds a
//   colon (an entry could not name it) are left out.
// Control characters in a description become blanks. A source that cannot be read adds
// nothing; there are no errors.

#include <string>
#include <vector>

namespace platform {

// What kind of line a port is, as far as its source tells.
enum class PortKind {
  kUsb,           // a kernel tty on a USB device: an adapter cable or a phone's own USB
  kBluetooth,     // an rfcomm link
  kVirtualPhone,  // announced by a running virtual phone
  kBuiltIn,       // any other kernel tty: a UART of the machine (ttyS*, ttymxc*, ...)
};

struct SerialPortInfo {
  std::string path;         // e.g. "/dev/ttyUSB0"
  std::string description;  // e.g. "FT232R USB UART (FTDI)"
  PortKind kind = PortKind::kBuiltIn;
};

class PortRegistry {
 public:
  // The system's sources: /sys, /proc/tty/drivers and AnnouncedPortsFolder() while
  // AnnouncedPortsFolderIsTrusted().
  PortRegistry();
  // Other roots, for tests: `announcedFolder` counts while it is itself private to this user.
  PortRegistry(std::string sysfsRoot, std::string announcedFolder,
               std::string ttyDriversFile = "/proc/tty/drivers");

  // Every known port, the kernel's first, each group in the order its folder lists them.
  std::vector<SerialPortInfo> Ports() const;

  // "<path>: <description>" for every port, sorted as text without regard to ASCII case
  // (so "/dev/ttyS10" comes before "/dev/ttyS2").
  std::vector<std::string> Entries() const;

 private:
  std::vector<SerialPortInfo> KernelPorts() const;
  std::vector<SerialPortInfo> AnnouncedPorts() const;

  std::string sysfsRoot_;
  std::string announcedFolder_;
  std::string ttyDriversFile_;
  bool systemFolder_;
};

}  // namespace platform
