/*
 * Drives a tty as a test's side of the line: the device is opened non-blocking and set to raw
 * mode, and every wait runs against a deadline. The descriptor is -1 whenever the device is
 * closed, while the speed and the count of sent bytes outlive a reopen. Settle depends on that
 * count: it first waits until the phone has heard that many bytes, and only then has it send the
 * marker.
 */
#include "scripted_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/termios2_speed.h"
#include "tty_io.h"

namespace phone_test {

ScriptedHost::ScriptedHost(const std::string& device, speed_t speed)
    : device_(device), speed_(speed) {
  Open();
}

ScriptedHost::~ScriptedHost() { Close(); }

void ScriptedHost::Open() {
  // O_NOCTTY keeps the device from becoming the test's controlling terminal, where a hang-up could
  // bring a SIGHUP. O_CLOEXEC keeps child processes from inheriting the descriptor and holding the
  // line open.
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
  platform::TtySettings settings;
  int errnoValue = 0;
  if (!platform::ReadTtySettings(fd_, settings, errnoValue)) {
    ADD_FAILURE() << "cannot read the speed of " << device_ << ": " << std::strerror(errnoValue);
    return 0;
  }
  return settings.outputSpeed;
}

void ScriptedHost::Send(const std::string& bytes) {
  sent_ += testing_support::WriteAll(fd_, bytes, kGuard);
}

std::string ScriptedHost::Read(std::size_t count, std::chrono::milliseconds guard) {
  return testing_support::ReadExactly(fd_, count, guard);
}

std::string ScriptedHost::ReadUntil(const std::string& terminator,
                                    std::chrono::milliseconds guard) {
  return testing_support::ReadUntil(fd_, terminator, guard);
}

std::string ScriptedHost::ReadAvailable() { return testing_support::ReadAvailable(fd_); }

bool ScriptedHost::WaitForHangUp(std::chrono::milliseconds guard) {
  const auto deadline = std::chrono::steady_clock::now() + guard;
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    // The time left is worked out anew on each pass, so neither signals nor arriving bytes extend
    // the guard.
    const int ready = poll(&p, 1, testing_support::MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    if (p.revents & (POLLHUP | POLLERR)) return true;
    // Waiting bytes are read and dropped, since poll would otherwise keep returning at once for
    // them.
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

std::string Settle(phone::VirtualPhone& phone, ScriptedHost& host) {
  // The number makes each marker unique in the test process, so a marker left unread by an earlier
  // call cannot end this one.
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
