#include "trace_entry.h"

#include <sstream>

namespace testing_support {

TraceEntry ParseTraceLine(const std::string& line) {
  std::istringstream in(line);
  TraceEntry entry;
  in >> entry.seconds >> entry.kind >> entry.baud >> entry.hex;
  return entry;
}

int CountHeard(const std::vector<std::string>& lines, unsigned baud, std::string_view hexPrefix) {
  int count = 0;
  for (const std::string& line : lines) {
    const TraceEntry entry = ParseTraceLine(line);
    if (entry.kind == "RX" && entry.baud == baud && entry.hex.rfind(hexPrefix, 0) == 0) ++count;
  }
  return count;
}

}  // namespace testing_support
