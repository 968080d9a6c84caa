#pragma once
// One line of the virtual phone's trace, "<seconds> <RX|TX|NOISE> <baud> <HEX>", taken apart.

#include <string>

namespace testing_support {

struct TraceEntry {
  std::string kind;  // "RX", "TX" or "NOISE"
  unsigned baud = 0;
  std::string hex;
};

TraceEntry ParseTraceLine(const std::string& line);

}  // namespace testing_support
