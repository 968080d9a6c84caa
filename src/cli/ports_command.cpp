#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/json_text.h"
#include "platform/port_registry.h"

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

std::string PortListJson(std::vector<platform::SerialPortInfo> ports) {
  // The order of the plain list: the entries as text, without regard to case.
  std::stable_sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) {
    return Lower(a.Entry()) < Lower(b.Entry());
  });
  std::vector<std::string> objects;
  for (const platform::SerialPortInfo& port : ports) {
    JsonObject object;
    object.Add("device", port.path).Add("description", port.description);
    object.Add("kind", KindWord(port.kind));
    // Only on the ports the system uses, which a run never takes by itself.
    if (!port.systemUse.empty()) object.Add("system_use", port.systemUse);
    objects.push_back(object.Text());
  }
  return JsonArray(objects);
}

int RunPorts(const CliRequest& request, const CliContext& context) {
  if (request.json) {
    std::printf("%s\n", PortListJson(context.portRegistry.Ports()).c_str());
    return kExitOk;
  }
  for (const std::string& entry : context.portRegistry.Entries())
    std::printf("%s\n", entry.c_str());
  return kExitOk;
}
