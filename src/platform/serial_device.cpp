#include "platform/serial_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

#include "platform/low_latency.h"
#include "platform/termios2_speed.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

int PollTimeout(std::optional<std::chrono::milliseconds> left) {
  if (!left) return -1;
  return static_cast<int>(std::min<std::int64_t>(left->count(), INT_MAX));
}

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

}  // namespace

std::unique_ptr<SerialDevice> SerialDevice::Open(const std::string& name, SerialError* error) {
  const std::string path = DevicePathForName(name);
  int fd = -1;
  const auto fail = [&](int e) -> std::unique_ptr<SerialDevice> {
    if (fd >= 0) close(fd);
    if (error) *error = SerialErrorFromErrno(e);
    return nullptr;
  };

  do {
    fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(errno);
  if (!isatty(fd)) return fail(ENOTTY);
  // flock keeps two opens apart even for root, whom TIOCEXCL does not stop.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(errno == EWOULDBLOCK ? EBUSY : errno);
  if (ioctl(fd, TIOCEXCL) != 0) return fail(errno);

  termios saved{};
  if (tcgetattr(fd, &saved) != 0) {
    const int e = errno;
    ioctl(fd, TIOCNXCL);
    return fail(e);
  }
  termios raw = saved;
  cfmakeraw(&raw);
  raw.c_cflag |= CLOCAL | CREAD;
  // With VMIN 0 a read of an empty tty returns 0 just as after a hang-up. VMIN 1 on a
  // non-blocking descriptor makes the empty tty say EAGAIN, so 0 means the device is gone.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    const int e = errno;
    ioctl(fd, TIOCNXCL);
    return fail(e);
  }
  auto device = std::unique_ptr<SerialDevice>(new SerialDevice(fd, path, saved));
  device->savedSerialFlags_ = RequestLowLatency(fd);
  return device;
}

SerialDevice::SerialDevice(int fd, std::string path, const termios& saved)
    : path_(std::move(path)), fd_(fd), saved_(saved) {}

bool SerialDevice::LowLatency() const { return savedSerialFlags_.has_value(); }

SerialDevice::~SerialDevice() {
  // Each step may fail on a device that is gone; closing must go on regardless.
  tcsetattr(fd_, TCSANOW, &saved_);
  if (savedSerialFlags_) RestoreSerialFlags(fd_, *savedSerialFlags_);
  // Without lifting the exclusive mode a later open of the same device by a normal user
  // fails with EBUSY.
  ioctl(fd_, TIOCNXCL);
  close(fd_);
}

SerialDevice::LineResult SerialDevice::SetLineSettings(const LineSettings& settings,
                                                       SerialError* error) {
  termios t{};
  if (tcgetattr(fd_, &t) != 0) {
    if (error) *error = SerialErrorFromErrno(errno);
    return LineResult::kReadFailed;
  }
  TermiosLine line;
  if (!MapLineSettings(settings, line)) {
    if (error) *error = SerialErrorFromErrno(EINVAL);
    return LineResult::kRefused;
  }

  if (line.standardSpeed == 0) {
    int e = 0;
    const LineResult result =
        SetCustomSpeed(fd_, line.cflagMask, line.cflagSet, line.customSpeed, e);
    if (result != LineResult::kApplied && error) *error = SerialErrorFromErrno(e);
    return result;
  }

  t.c_cflag = (t.c_cflag & ~line.cflagMask) | line.cflagSet;
  // No separate input speed: an earlier custom input speed would otherwise stay in force.
  t.c_cflag &= ~CIBAUD;
  cfsetispeed(&t, line.standardSpeed);
  cfsetospeed(&t, line.standardSpeed);
  int rc;
  do {
    rc = tcsetattr(fd_, TCSANOW, &t);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    if (error) *error = SerialErrorFromErrno(errno);
    return LineResult::kRefused;
  }
  return LineResult::kApplied;
}

void SerialDevice::PurgeInput() { tcflush(fd_, TCIFLUSH); }

SerialDevice::Transfer SerialDevice::Read(void* buffer, std::uint32_t capacity) {
  Transfer result;
  auto* bytes = static_cast<unsigned char*>(buffer);
  ReadTimer timer(timeouts_, capacity, Clock::now());

  for (;;) {
    if (hungUp_) return Fail(result, HangUpError());
    if (result.count < capacity) {
      const ssize_t n = read(fd_, bytes + result.count, capacity - result.count);
      if (n > 0) {
        result.count += static_cast<std::uint32_t>(n);
        timer.BytesArrived(result.count, Clock::now());
        continue;
      }
      if (n == 0) return Fail(result, HangUpError());
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return Fail(result, SerialErrorFromErrno(errno));
    }

    const auto left = timer.Remaining(Clock::now());
    if (left && left->count() == 0) return result;

    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, PollTimeout(left));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Fail(result, SerialErrorFromErrno(errno));
    }
    if (ready == 0) continue;  // the timer decides at the top of the next turn
    if (p.revents & POLLNVAL) return Fail(result, SerialErrorFromErrno(EBADF));
    // Hang-up with nothing left to read: fail now rather than poll the same event again.
    if ((p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLIN)) {
      return Fail(result, HangUpError());
    }
  }
}

SerialDevice::Transfer SerialDevice::Write(const void* buffer, std::uint32_t count) {
  Transfer result;
  if (hungUp_) return Fail(result, HangUpError());
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  const auto start = Clock::now();
  const auto limitMs = WriteTimeLimitMs(timeouts_, count);
  const auto left = [&]() -> std::optional<std::chrono::milliseconds> {
    if (!limitMs) return std::nullopt;
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    const auto limit = static_cast<std::int64_t>(std::min<std::uint64_t>(*limitMs, INT64_MAX / 2));
    return std::chrono::milliseconds{std::max<std::int64_t>(0, limit - spent)};
  };

  std::uint32_t accepted = 0;
  bool timedOut = false;
  while (accepted < count && !timedOut) {
    const ssize_t n = write(fd_, bytes + accepted, count - accepted);
    if (n > 0) {
      accepted += static_cast<std::uint32_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || errno != EAGAIN) return Fail(result, SerialErrorFromErrno(ErrnoOr(EIO)));
    const auto wait = left();
    if (wait && wait->count() == 0) {
      timedOut = true;
      break;
    }
    pollfd p{fd_, POLLOUT, 0};
    const int ready = poll(&p, 1, PollTimeout(wait));
    if (ready < 0 && errno != EINTR) return Fail(result, SerialErrorFromErrno(errno));
    if (ready > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p.revents & POLLOUT)) {
      return Fail(result, HangUpError());
    }
  }

  if (!limitMs) {
    // No write limit: wait until the driver has sent everything.
    int rc;
    do {
      rc = tcdrain(fd_);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return Fail(result, SerialErrorFromErrno(errno));
    result.count = accepted;
    return result;
  }

  // Bounded: watch the driver's queue until it is empty or the time is up. There is no event
  // for "queue empty", so this looks every millisecond; only a bounded write gets here.
  for (;;) {
    int queued = 0;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0) queued = 0;
    if (queued <= 0) {
      result.count = accepted;
      return result;
    }
    const auto wait = left();
    if (timedOut || (wait && wait->count() == 0)) {
      // Like a timed-out write on Windows: what has not gone out is abandoned, and the count
      // says what went out.
      tcflush(fd_, TCOFLUSH);
      result.count =
          accepted - std::min<std::uint32_t>(accepted, static_cast<std::uint32_t>(queued));
      return result;
    }
    poll(nullptr, 0, 1);
  }
}

}  // namespace platform
