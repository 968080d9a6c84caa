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
//   colon (an entry could not name it) are left out. An announcement counts only while its
//   phone lives (port_announcement.h); a dead phone's is removed on the way.
// A kernel tty that the system uses (its console, a login's terminal: system_ttys.h) is listed
// with that use, so that it is shown but never taken by itself.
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
  // What the system uses the port for ("the system console", "a login (agetty, process
  // 512)"); empty when nothing.
  std::string systemUse{};
  long servingProcess = 0;  // a virtual phone's process id, when it told it

  // The description as a list shows it: with the system's use when there is one.
  std::string ShownDescription() const;
  // The port list's entry: "<path>: <shown description>" (PortName::Entry).
  std::string Entry() const;
};

class PortRegistry {
 public:
  // The system's sources: /sys, /proc and AnnouncedPortsFolder() while
  // AnnouncedPortsFolderIsTrusted().
  PortRegistry();
  // Other roots, for tests: `announcedFolder` counts while it is itself private to this user;
  // `procRoot` is where the consoles and the processes' terminals are read (none when empty).
  PortRegistry(std::string sysfsRoot, std::string announcedFolder,
               std::string ttyDriversFile = "/proc/tty/drivers", std::string procRoot = "");

  // Every known port, the kernel's first, each group in the order its folder lists them.
  std::vector<SerialPortInfo> Ports() const;

  // "<path>: <shown description>" for every port, sorted as text without regard to ASCII case
  // (so "/dev/ttyS10" comes before "/dev/ttyS2").
  std::vector<std::string> Entries() const;

 private:
  std::vector<SerialPortInfo> KernelPorts() const;
  std::vector<SerialPortInfo> AnnouncedPorts() const;

  std::string sysfsRoot_;
  std::string announcedFolder_;
  std::string ttyDriversFile_;
  std::string procRoot_;
  bool systemFolder_;
};

}  // namespace platform
