#include "shell/port_selection.h"

int FindStoredPort(const std::vector<std::string>& entries, const std::string& stored) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = entries[i];
    if (entry.compare(0, stored.size(), stored) != 0) continue;
    // The name must end where the stored text ends. An empty stored text names no port and
    // takes the first entry; a stored text that ends with the colon (edited by hand) has
    // already marked the end of its name.
    if (stored.empty() || stored.back() == ':' || entry.size() == stored.size() ||
        entry[stored.size()] == ':') {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string StoredPortName(const std::string& entryText) {
  return entryText.substr(0, entryText.find(':'));
}
