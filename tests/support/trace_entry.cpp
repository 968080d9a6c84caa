/*
 * Splits a trace line at whitespace; if the line ends early, the remaining fields keep their
 * defaults.
 */
#include "trace_entry.h"

#include <sstream>

namespace testing_support {

TraceEntry ParseTraceLine(const std::string& line) {
  std::istringstream in(line);
  TraceEntry entry;
  in >> entry.seconds >> entry.kind >> entry.baud >> entry.hex;
  return entry;
}

}  // namespace testing_support
