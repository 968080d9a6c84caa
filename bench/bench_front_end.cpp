/*
 * Notes event pumps only while the progress bar is shown; showing it again drops the previous
 * download's pumps, so LongestPumpGap speaks of the latest one.
 */
#include "bench_front_end.h"

#include <algorithm>
#include <cstdio>

void BenchFrontEnd::ProcessMessages() {
  if (downloading_) pumps.push_back(Clock::now());
}

void BenchFrontEnd::SetProgressVisible(bool visible) {
  if (visible) {
    pumps.clear();
    downloadStart = Clock::now();
  } else {
    downloadEnd = Clock::now();
  }
  downloading_ = visible;
}

BenchFrontEnd::Clock::duration BenchFrontEnd::LongestPumpGap() const {
  Clock::duration longest{};
  Clock::time_point last = downloadStart;
  for (const Clock::time_point pump : pumps) {
    longest = std::max(longest, pump - last);
    last = pump;
  }
  // Pumps at 5 and 12 ms of a 30 ms download give 18 ms.
  return std::max(longest, downloadEnd - last);
}

void BenchFrontEnd::Show(const std::string& text) {
  ++messagesShown;
  std::fprintf(stderr, "message: %s\n", text.c_str());
}
