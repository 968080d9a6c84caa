#include "shell/port_selection.h"

#include "platform/port_name.h"

int FindStoredPort(const std::vector<std::string>& entries, const std::string& stored) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // An empty stored text names no port and takes the first entry.
    if (stored.empty() || platform::PortName::Parse(entries[i]).IsNamedBy(stored))
      return static_cast<int>(i);
  }
  return -1;
}

std::string StoredPortName(const std::string& entryText) {
  return platform::PortName::Parse(entryText).Name();
}
