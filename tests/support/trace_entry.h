#pragma once
// One line of the virtual phone's trace, "<seconds> <RX|TX|NOISE|KEY> <baud> <HEX>", taken
// apart.

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct TraceEntry {
  double seconds = 0;  // on the monotonic clock
  std::string kind;    // "RX", "TX", "NOISE" or "KEY"
  unsigned baud = 0;
  std::string hex;
};

TraceEntry ParseTraceLine(const std::string& line);

// How many of `lines` are what the phone took in ("RX") at `baud` beginning with `hexPrefix`:
// the memory reads at a speed are CountHeard(phone.TraceLines(), baud, "02070502").
int CountHeard(const std::vector<std::string>& lines, unsigned baud, std::string_view hexPrefix);

}  // namespace testing_support
