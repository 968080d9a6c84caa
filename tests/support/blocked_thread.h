#pragma once
// Lets a test act while another of its threads is blocked inside poll() (e.g. pull the cable
// in the middle of a read), without guessing a sleep: the kernel tells which system call a
// thread is in.

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace testing_support {

// Waits until thread `tid` of this process sits in poll() or ppoll(); false after `guard`.
inline bool WaitUntilBlockedInPoll(pid_t tid, std::chrono::milliseconds guard) {
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/syscall";
  const auto deadline = std::chrono::steady_clock::now() + guard;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream file(path);
    long number = -1;
    if (file >> number) {
#ifdef SYS_poll
      if (number == SYS_poll) return true;
#endif
      if (number == SYS_ppoll) return true;
    }
    std::this_thread::yield();
  }
  return false;
}

}  // namespace testing_support
