/*
 * Builds bounded waits from poll, read and write. The guarded calls fix one deadline at the start
 * and give each poll only the time left, so interruptions and partial transfers do not lengthen
 * the guard. Reads return what they have when time runs out or the line hangs up, so a short
 * result is the caller's only sign; WriteAll reports a test failure itself.
 */
#include "tty_io.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

// One read of at most `most` bytes of what is there, waiting at most until `deadline`; false
// on time-out, hang-up or error.
bool ReadSome(int fd, std::string& into, std::size_t most, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    // POLLIN decides, not the hang-up flag, so bytes still queued at a hang-up are read before
    // this returns false.
    if (ready <= 0 || !(p.revents & POLLIN)) return false;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, std::min(most, sizeof buffer));
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;  // EIO on a master: nobody holds the slave
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
}

}  // namespace

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // A negative time-out would make poll wait forever, so a deadline 5 ms in the past gives 0; the
  // upper bound keeps the value within int.
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

std::size_t WriteAll(int fd, std::string_view bytes, std::chrono::milliseconds guard) {
  std::size_t done = 0;
  const auto deadline = Clock::now() + guard;
  while (done < bytes.size()) {
    // write may take only a part: if 4 of 10 bytes went out, the next round offers the other 6.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Once the deadline has passed, a full line falls through to the failure below.
    if (n < 0 && errno == EAGAIN && Clock::now() < deadline) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, MillisecondsLeft(deadline));
      continue;
    }
    ADD_FAILURE() << "write: " << (n < 0 ? std::strerror(errno) : "nothing written");
    break;
  }
  return done;
}

std::string ReadExactly(int fd, std::size_t count, std::chrono::milliseconds guard) {
  std::string got;
  const auto deadline = Clock::now() + guard;
  // Asks only for what is missing, so later bytes stay in the line for the next read. A count of 0
  // returns without polling.
  while (got.size() < count && ReadSome(fd, got, count - got.size(), deadline)) {
  }
  return got;
}

std::string ReadUntil(int fd, std::string_view terminator, std::chrono::milliseconds guard) {
  std::string got;
  const auto deadline = Clock::now() + guard;
  // One byte at a time, because a larger read could take bytes that follow the terminator.
  while (!got.ends_with(terminator) && ReadSome(fd, got, 1, deadline)) {
  }
  return got;
}

std::string ReadAvailable(int fd) {
  std::string got;
  // The deadline is already now, so poll gets 0 and the loop ends at the first look that finds
  // nothing.
  while (ReadSome(fd, got, 4096, Clock::now())) {
  }
  return got;
}

bool WaitForInput(int fd, std::chrono::milliseconds guard) {
  const auto deadline = Clock::now() + guard;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    // A hang-up without bytes also wakes poll and gives false before the guard time is over.
    return ready > 0 && (p.revents & POLLIN);
  }
}

}  // namespace testing_support
