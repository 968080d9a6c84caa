/*
 * Picks a port from a list without opening one, so a chosen path may still fail to open.
 * ChoosePort settles which group of ports decides, and FromGroup turns that group into either a
 * device or a sorted list of candidates, never both. Using words the reason for a named port and
 * for a lone group member alike.
 */
#include "platform/port_choice.h"

#include <algorithm>

namespace platform {
namespace {

std::string Using(const std::string& path, const std::string& why) {
  return why.empty() ? "using " + path : "using " + path + " (" + why + ")";
}

PortChoice FromGroup(std::vector<SerialPortInfo> group, const std::string& whenOne) {
  PortChoice choice;
  if (group.size() == 1) {
    const SerialPortInfo& port = group.front();
    std::string why = port.description;
    // A description "8250" gives "using /dev/ttyS0 (8250, the only serial port)"; an empty one
    // drops the comma as well.
    if (!whenOne.empty()) why += why.empty() ? whenOne : ", " + whenOne;
    choice.device = port.path;
    choice.reason = Using(port.path, why);
    return choice;
  }
  std::sort(group.begin(), group.end(),
            [](const SerialPortInfo& a, const SerialPortInfo& b) { return a.path < b.path; });
  choice.reason = group.empty() ? "no serial port found that could be the phone's cable"
                                : "several ports could be the phone's cable";
  choice.candidates = std::move(group);
  return choice;
}

}  // namespace

PortChoice ChoosePort(const std::vector<SerialPortInfo>& ports,
                      const std::optional<std::string>& environmentPort) {
  if (environmentPort && !environmentPort->empty()) {
    const std::string& path = *environmentPort;
    // The list only supplies a description here: a path it lacks is still chosen.
    const auto known = std::find_if(ports.begin(), ports.end(),
                                    [&](const SerialPortInfo& p) { return p.path == path; });
    std::string why = "from TARNVIK_PORT";
    if (known != ports.end() && !known->description.empty()) why = known->description + ", " + why;
    return {path, Using(path, why), {}};
  }

  std::vector<SerialPortInfo> cables, builtIn;
  for (const SerialPortInfo& port : ports)
    (port.kind == PortKind::kBuiltIn ? builtIn : cables).push_back(port);
  if (!cables.empty()) return FromGroup(std::move(cables), "");
  // Must be worked out before the move below empties builtIn.
  const std::string whenOne = builtIn.size() == 1 ? "the only serial port" : "";
  return FromGroup(std::move(builtIn), whenOne);
}

}  // namespace platform
