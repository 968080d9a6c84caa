/*
 * Runs a callback once between two readings of the thread's CPU clock, with a hardware instruction
 * counter enabled around them if one opens; work handed to other threads is not measured.
 */
#include "work_meter.h"

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

namespace {

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A counter of the instructions this thread retires in user space, or -1.
int OpenInstructionCounter() {
  perf_event_attr attr;
  std::memset(&attr, 0, sizeof attr);
  attr.size = sizeof attr;
  attr.type = PERF_TYPE_HARDWARE;
  attr.config = PERF_COUNT_HW_INSTRUCTIONS;
  // Starts stopped, so nothing counts until MeasureWork enables it.
  attr.disabled = 1;
  attr.exclude_kernel = 1;
  attr.exclude_hv = 1;
  // Pid 0 with CPU -1 follows the calling thread on whichever CPU it runs.
  return static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

}  // namespace

Work MeasureWork(const std::function<void()>& code) {
  Work work;
  const int counter = OpenInstructionCounter();
  if (counter >= 0) {
    ioctl(counter, PERF_EVENT_IOC_RESET, 0);
    ioctl(counter, PERF_EVENT_IOC_ENABLE, 0);
  }
  const double start = ThreadCpuSeconds();
  code();
  work.cpuSeconds = ThreadCpuSeconds() - start;
  if (counter >= 0) {
    ioctl(counter, PERF_EVENT_IOC_DISABLE, 0);
    std::uint64_t count = 0;
    // A failed or short read leaves instructions as nullopt instead of a false 0.
    if (read(counter, &count, sizeof count) == static_cast<ssize_t>(sizeof count))
      work.instructions = count;
    close(counter);
  }
  return work;
}
