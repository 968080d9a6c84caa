#pragma once
// What the system knows about a serial device, for the doctor: the node itself, who may open
// it, who holds it open, whether ModemManager runs, and the USB adapter behind it. Reads /dev,
// /proc and /sys only; opens nothing.

#include <optional>
#include <string>
#include <vector>

struct DeviceNode {
  std::string path;
  int statErrno = 0;  // errno of stat(); 0 when the node exists
  bool characterDevice = false;
  bool mayReadWrite = false;   // access(R_OK | W_OK) for this process
  std::string mode;            // "crw-rw----"
  std::string owner;           // user name of the owner
  bool ownedByUser = false;    // the owner is this process's user
  std::string group;           // group name of the node
  bool inGroupNow = false;     // the group is among this process's groups
  bool inGroupListed = false;  // the user is listed in the group (the next login has it)
};

DeviceNode ExamineDeviceNode(const std::string& path);

struct HoldingProcess {
  long pid = 0;
  std::string name;  // its /proc/<pid>/comm
  std::string Text() const { return name + " (pid " + std::to_string(pid) + ")"; }
};

// The other processes that have `path` open. Processes this user may not look into are not
// seen.
std::vector<HoldingProcess> ProcessesHolding(const std::string& path);

// True when a process named exactly `name` (its /proc/<pid>/comm) runs.
bool ProcessRunning(const std::string& name);

struct UsbAdapter {
  bool usb = false;
  std::string product;              // the USB device's product string, may be empty
  std::string driver;               // the tty's driver, e.g. ftdi_sio, cp210x, pl2303
  std::string ids;                  // the USB vendor and product ids, "0403:6001"; may be empty
  std::optional<int> latencyTimer;  // ms, for drivers that offer one (ftdi_sio)
  std::string latencyTimerPath;     // where it is set
};

UsbAdapter ExamineUsbAdapter(const std::string& path);
