/*
 * Prints the serial ports on standard output, as one JSON array or as plain lines, and returns
 * kExitOk either way. The JSON path takes the ports from the registry, sorts them and makes one
 * object a port; the plain path prints the entries of TCommPort in the order they come.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/json_text.h"
#include "platform/port_registry.h"
#include "serial/tcomm_port.h"

namespace {

// There is no default label: kBuiltIn breaks out to the last return, which also covers a value
// outside the enumeration.
const char* KindWord(platform::PortKind kind) {
  switch (kind) {
    case platform::PortKind::kUsb:
      return "usb";
    case platform::PortKind::kBluetooth:
      return "bluetooth";
    case platform::PortKind::kVirtualPhone:
      return "virtual-phone";
    case platform::PortKind::kBuiltIn:
      break;
  }
  return "built-in";
}

// The cast to unsigned char matters: std::tolower is undefined for a negative char, as in UTF-8
// text.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Taken by value, so the sort leaves the caller's list alone; entries that differ only in case
// keep their given order.
std::string PortListJson(std::vector<platform::SerialPortInfo> ports) {
  // The order of the plain list: the entries as text, without regard to case.
  std::stable_sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) {
    return Lower(a.path + ": " + a.description) < Lower(b.path + ": " + b.description);
  });
  std::vector<std::string> objects;
  for (const platform::SerialPortInfo& port : ports)
    objects.push_back(JsonObject()
                          .Add("device", port.path)
                          .Add("description", port.description)
                          .Add("kind", KindWord(port.kind))
                          .Text());
  return JsonArray(objects);
}

int RunPorts(const CliRequest& request, const CliContext&) {
  if (request.json) {
    std::printf("%s\n", PortListJson(platform::PortRegistry().Ports()).c_str());
    return kExitOk;
  }
  std::vector<std::string> entries;
  TCommPort().EnumeratePorts(entries);
  for (const std::string& entry : entries) std::printf("%s\n", entry.c_str());
  return kExitOk;
}
