/*
 * Splits the listed ports into cables, built-in ports and ports in system use; the cables decide,
 * or the built-in ports when there are no cables. FromGroup turns the deciding group into one
 * device or a sorted list of candidates, and Using words the reason. A non-empty environment port
 * returns before any of this, so it wins even when the system uses it.
 */
#include "platform/port_choice.h"

#include <algorithm>

namespace platform {
namespace {

std::string Using(const std::string& path, const std::string& why) {
  return why.empty() ? "using " + path : "using " + path + " (" + why + ")";
}

bool ByPath(const SerialPortInfo& a, const SerialPortInfo& b) { return a.path < b.path; }

PortChoice FromGroup(std::vector<SerialPortInfo> group, const std::string& whenOne) {
  PortChoice choice;
  if (group.size() == 1) {
    const SerialPortInfo& port = group.front();
    std::string why = port.description;
    // With the description "serial8250" and whenOne "the only serial port", the reason ends in
    // "(serial8250, the only serial port)".
    if (!whenOne.empty()) why += why.empty() ? whenOne : ", " + whenOne;
    choice.device = port.path;
    choice.reason = Using(port.path, why);
    return choice;
  }
  std::sort(group.begin(), group.end(), ByPath);
  // Must come before the move below, which takes the group's contents.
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
    const auto known = std::find_if(ports.begin(), ports.end(),
                                    [&](const SerialPortInfo& p) { return p.path == path; });
    std::string why = "from TARNVIK_PORT";
    // The list only adds a description here; a path it lacks is still chosen.
    if (known != ports.end() && !known->description.empty()) why = known->description + ", " + why;
    return {path, Using(path, why), {}};
  }

  std::vector<SerialPortInfo> cables, builtIn, passedOver;
  for (const SerialPortInfo& port : ports) {
    if (!port.systemUse.empty())
      passedOver.push_back(port);
    else
      (port.kind == PortKind::kBuiltIn ? builtIn : cables).push_back(port);
  }
  PortChoice choice;
  if (!cables.empty()) {
    choice = FromGroup(std::move(cables), "");
  } else {
    const std::string whenOne = builtIn.size() == 1 ? "the only serial port" : "";
    choice = FromGroup(std::move(builtIn), whenOne);
  }
  // Passed-over ports are handed back only when nothing was chosen.
  if (!choice.Chosen()) {
    std::sort(passedOver.begin(), passedOver.end(), ByPath);
    choice.passedOver = std::move(passedOver);
  }
  return choice;
}

}  // namespace platform
