#include "scripted_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace phone_test {

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

ScriptedHost::ScriptedHost(const std::string& device, speed_t speed)
    : device_(device), speed_(speed) {
  Open();
}

ScriptedHost::~ScriptedHost() { Close(); }

void ScriptedHost::Open() {
  fd_ = open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd_, 0) << "open " << device_ << ": " << std::strerror(errno);
  SetSpeed(speed_);
}

void ScriptedHost::SetSpeed(speed_t speed) {
  termios t{};
  ASSERT_EQ(tcgetattr(fd_, &t), 0) << std::strerror(errno);
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  cfsetspeed(&t, speed);
  ASSERT_EQ(tcsetattr(fd_, TCSANOW, &t), 0) << std::strerror(errno);
  speed_ = speed;
}

unsigned ScriptedHost::Baud() const {
  switch (speed_) {
    case B9600:
      return 9600;
    case B19200:
      return 19200;
    case B38400:
      return 38400;
    case B57600:
      return 57600;
    case B115200:
      return 115200;
    default:
      ADD_FAILURE() << "speed not in the test's table";
      return 0;
  }
}

void ScriptedHost::Send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      sent_ += static_cast<std::uint64_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      poll(&p, 1, static_cast<int>(kGuard.count()));
    } else if (!(n < 0 && errno == EINTR)) {
      ADD_FAILURE() << "write: " << std::strerror(errno);
      return;
    }
  }
}

std::string ScriptedHost::Read(std::size_t count, std::chrono::milliseconds guard) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + guard;
  while (got.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(p.revents & POLLIN)) break;
    char buffer[4096];
    const ssize_t n = read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

std::string ScriptedHost::ReadAvailable() {
  std::string got;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return got;
    got.append(buffer, static_cast<std::size_t>(n));
  }
}

bool ScriptedHost::WaitForHangUp(std::chrono::milliseconds guard) {
  const auto deadline = std::chrono::steady_clock::now() + guard;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    if (p.revents & (POLLHUP | POLLERR)) return true;
    char buffer[256];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno == EIO)) return true;
  }
}

void ScriptedHost::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

void ScriptedHost::Reopen() {
  Close();
  Open();
}

std::string ScriptedHost::ReadUntil(const std::string& terminator,
                                    std::chrono::milliseconds guard) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + guard;
  while (!got.ends_with(terminator)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    got += Read(1, left);
  }
  return got;
}

std::string Settle(phone::VirtualPhone& phone, ScriptedHost& host) {
  static int serial = 0;
  EXPECT_TRUE(phone.WaitUntilHeard(host.BytesSent(), kGuard))
      << "the phone took in " << phone.BytesHeard() << " of " << host.BytesSent() << " bytes";
  const std::string marker =
      "\x7E"
      "SETTLE" +
      std::to_string(++serial) + "\x7E";
  phone.SendUnprompted(marker);
  std::string before = host.ReadUntil(marker);
  EXPECT_TRUE(before.ends_with(marker)) << "the marker never came";
  if (before.ends_with(marker)) before.resize(before.size() - marker.size());
  return before;
}

}  // namespace phone_test
