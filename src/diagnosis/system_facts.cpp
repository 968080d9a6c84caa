/*
 * Turns what the system knows about itself and the port into short lines of text for a report. The
 * port is examined twice, as a USB adapter and as a device node, and the serving phone comes from
 * the earlier system steps. Facts that could not be found leave their line out, but the kind and
 * access lines are always written.
 */
#include "diagnosis/system_facts.h"

#include <sys/utsname.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "diagnosis/port_examination.h"

namespace {

// PRETTY_NAME of /etc/os-release, without its quotes; empty when there is none.
std::string Distribution() {
  std::ifstream file("/etc/os-release");
  std::string line;
  while (std::getline(file, line)) {
    // Only a line that starts with the key counts; 12 is the length of "PRETTY_NAME=". The size
    // test below keeps a single quote character from being taken for a pair.
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string name = line.substr(12);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
      name = name.substr(1, name.size() - 2);
    return name;
  }
  return {};
}

// The order of the tests decides: a virtual phone's port is itself a pseudo-terminal, so it must
// be recognized before the /dev/pts/ test. Whatever matches nothing is called built-in.
std::string Kind(const std::string& named, const UsbAdapter& adapter, const SystemFindings& found) {
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(named, error);
  // Links are resolved so that the prefix tests see the real node. When that fails, as for a
  // missing device, the name as given is tested.
  const std::string device = error ? named : resolved.string();
  if (found.servingPhone != 0)
    return "a pseudo-terminal served by the virtual phone (process " +
           std::to_string(found.servingPhone) + ")";
  if (adapter.usb)
    return "a USB serial adapter" + (adapter.product.empty() ? "" : " (" + adapter.product + ")");
  if (device.rfind("/dev/pts/", 0) == 0) return "a pseudo-terminal";
  if (device.rfind("/dev/rfcomm", 0) == 0) return "a Bluetooth serial port";
  return "a built-in serial port";
}

}  // namespace

SystemFacts ExamineSystem(const std::string& device, const SystemFindings& found) {
  SystemFacts facts;
  utsname name{};
  if (uname(&name) == 0)
    facts.system = std::string(name.sysname) + " " + name.release + " " + name.machine;
  if (const std::string distribution = Distribution(); !distribution.empty())
    facts.system += " (" + distribution + ")";

  const UsbAdapter adapter = ExamineUsbAdapter(device);
  const DeviceNode node = ExamineDeviceNode(device);
  facts.port.push_back("kind: " + Kind(device, adapter, found));
  if (!adapter.driver.empty()) facts.port.push_back("driver: " + adapter.driver);
  if (!adapter.ids.empty()) facts.port.push_back("USB ids: " + adapter.ids);
  // Tests whether a value exists, not its size, so a timer of 0 ms is also reported.
  if (adapter.latencyTimer)
    facts.port.push_back("latency timer: " + std::to_string(*adapter.latencyTimer) + " ms");
  // Mode, owner and group are filled in only when stat() succeeded.
  if (node.statErrno == 0)
    facts.port.push_back("access: " + node.mode + " " + node.owner + ":" + node.group +
                         (node.mayReadWrite ? " (this user may read and write it)"
                                            : " (this user may not read and write it)"));
  else
    facts.port.push_back("access: the device file is missing");
  return facts;
}
