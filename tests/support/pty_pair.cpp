#include "pty_pair.h"

#include <asm/ioctls.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The kernel's termios2 (the glibc termios has no room for arbitrary speeds). Declared here
// because <asm/termbits.h> cannot be included beside <termios.h>.
struct termios2 {
  tcflag_t c_iflag;
  tcflag_t c_oflag;
  tcflag_t c_cflag;
  tcflag_t c_lflag;
  cc_t c_line;
  cc_t c_cc[19];
  speed_t c_ispeed;
  speed_t c_ospeed;
};

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

namespace testing_support {

PtyPair::PtyPair() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) {
    ADD_FAILURE() << Errno("posix_openpt");
    return;
  }
  char name[128] = {};
  if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
      ptsname_r(master_, name, sizeof name) != 0) {
    ADD_FAILURE() << Errno("pty set-up");
    return;
  }
  slavePath_ = name;
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) {
    ADD_FAILURE() << Errno("open slave");
    return;
  }
  termios raw{};
  if (tcgetattr(slave_, &raw) != 0) {
    ADD_FAILURE() << Errno("tcgetattr");
    return;
  }
  cfmakeraw(&raw);
  if (tcsetattr(slave_, TCSANOW, &raw) != 0) ADD_FAILURE() << Errno("tcsetattr");
  // The master never blocks: every wait below goes through poll().
  const int flags = fcntl(master_, F_GETFL);
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
}

PtyPair::~PtyPair() {
  CloseSlave();
  CloseMaster();
}

PtyLineSettings PtyPair::ReadLineSettings() const {
  termios2 t{};
  PtyLineSettings s;
  if (ioctl(master_, TCGETS2, &t) != 0) {
    ADD_FAILURE() << Errno("TCGETS2");
    return s;
  }
  s.inputSpeed = t.c_ispeed;
  s.outputSpeed = t.c_ospeed;
  s.iflag = t.c_iflag;
  s.oflag = t.c_oflag;
  s.cflag = t.c_cflag;
  s.lflag = t.c_lflag;
  s.vmin = t.c_cc[VMIN];
  s.vtime = t.c_cc[VTIME];
  return s;
}

void PtyPair::Write(const std::string& bytes) {
  std::size_t done = 0;
  const auto deadline = std::chrono::steady_clock::now() + kGuard;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && std::chrono::steady_clock::now() < deadline) {
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 10);
      continue;
    }
    ADD_FAILURE() << Errno("write on master");
    return;
  }
}

bool PtyPair::ReadSome(std::string& into, std::size_t most,
                       std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{master_, POLLIN, 0};
    const int ready = poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, std::min(most, sizeof buffer));
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;  // EIO: nobody holds the slave
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
}

std::string PtyPair::ReadExactly(std::size_t count, std::chrono::milliseconds guard) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + guard;
  while (got.size() < count && ReadSome(got, count - got.size(), deadline)) {
  }
  return got;
}

std::string PtyPair::ReadUntil(const std::string& terminator, std::chrono::milliseconds guard) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + guard;
  while (!got.ends_with(terminator) && ReadSome(got, 1, deadline)) {
  }
  return got;
}

std::string PtyPair::ReadAvailable() {
  std::string got;
  while (ReadSome(got, 4096, std::chrono::steady_clock::now())) {
  }
  return got;
}

bool PtyPair::WaitForInputAtSlave(std::chrono::milliseconds guard) {
  if (slave_ < 0) {
    ADD_FAILURE() << "the slave side is closed";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + guard;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{slave_, POLLIN, 0};
    const int ready = poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && (p.revents & POLLIN);
  }
}

void PtyPair::CloseMaster() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void PtyPair::CloseSlave() {
  if (slave_ >= 0) close(slave_);
  slave_ = -1;
}

}  // namespace testing_support
