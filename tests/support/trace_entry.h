#pragma once
// One line of the virtual phone's trace, "<seconds> <RX|TX|NOISE|KEY> <baud> <HEX>", taken
// apart.

#include <string>

namespace testing_support {

struct TraceEntry {
  double seconds = 0;  // on the monotonic clock
  std::string kind;    // "RX", "TX", "NOISE" or "KEY"
  unsigned baud = 0;
  std::string hex;
};

TraceEntry ParseTraceLine(const std::string& line);

}  // namespace testing_support
