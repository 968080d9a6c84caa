#pragma once
// Measures the work a piece of code does on the calling thread: the instructions it retires
// in user space when the machine lets a process count them (perf events), and always its CPU
// time.

#include <cstdint>
#include <functional>
#include <optional>

struct Work {
  double cpuSeconds = 0;
  std::optional<std::uint64_t> instructions;  // nullopt when the counter is not available
};

Work MeasureWork(const std::function<void()>& code);
