#include "phone/replay_phone.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "phone/device_link.h"
#include "phone/line_clock.h"
#include "phone/paced_output.h"
#include "phone/phone_trace.h"
#include "phone/pty_line.h"
#include "phone/replay_engine.h"

namespace phone {

struct ReplayPhone::Impl {
  Impl(ReplayScript script, ReplayOptions o)
      : options(std::move(o)), engine(std::move(script)), clock(false), output(clock) {}

  void Run();

  ReplayOptions options;
  mutable std::mutex mutex;  // guards engine
  ReplayEngine engine;
  // The recorded pace is in the replies' delays: the line itself adds no time.
  LineClock clock;
  PacedOutput output;  // phone thread only
  PhoneTrace sent;     // what PacedOutput reports as sent; kept nowhere
  PtyLine line;
  DeviceLink link;
  DeviceLink announcement;
  std::string devicePath;
  int wake = -1;
  std::thread thread;
  std::atomic<bool> stopping{false};
};

void ReplayPhone::Impl::Run() {
  // The replies' moments are the replay's pace: no slack on top of them.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  std::uint8_t buffer[4096];
  while (!stopping) {
    const std::optional<PacedOutput::NextWrite> next = output.Next();
    pollfd fds[2] = {{wake, POLLIN, 0}, {line.Master(), POLLIN, 0}};
    if (output.Blocked()) fds[1].events |= POLLOUT;
    timespec wait{};
    if (next) {
      const auto left = std::max(next->at - Clock::now(), Clock::duration::zero());
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      wait = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    }
    const int ready = ppoll(fds, 2, next ? &wait : nullptr, nullptr);
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) break;  // Stop()
    if (fds[1].revents & POLLOUT) output.LineHasRoom();
    if (fds[1].revents & POLLIN) {
      const unsigned baud = line.HostBaud();  // the speed the bytes were sent at
      const ssize_t n = read(line.Master(), buffer, sizeof buffer);
      if (n > 0) {
        std::vector<PhoneReply> replies;
        bool failed;
        {
          std::lock_guard lock(mutex);
          engine.Receive(buffer, static_cast<std::size_t>(n), baud, replies);
          failed = !engine.Failure().empty();
        }
        if (failed)
          output.Clear();  // off the recorded way: nothing more is answered
        else
          output.QueueReplies(replies, Clock::now(), Clock::duration::zero());
      }
    } else if (fds[1].revents & (POLLHUP | POLLERR)) {
      // Nobody holds the slave (cannot happen while the phone holds it): never a busy loop.
      pollfd waitForWake{wake, POLLIN, 0};
      poll(&waitForWake, 1, 20);
    }
    output.Flush(line.Master(), sent);
  }
}

ReplayPhone::ReplayPhone(ReplayScript script, ReplayOptions options)
    : impl_(std::make_unique<Impl>(std::move(script), std::move(options))) {}

ReplayPhone::~ReplayPhone() { Stop(); }

bool ReplayPhone::Start(std::string* error) {
  Impl& i = *impl_;
  auto fail = [&](const std::string& text) {
    if (error && !text.empty()) *error = text;
    Stop();
    return false;
  };
  if (i.thread.joinable() || !i.devicePath.empty()) {
    if (error) *error = "the phone has been started already";
    return false;
  }
  i.sent.KeepLines(false);
  if (!i.line.Open(error)) return fail({});
  i.devicePath = i.line.SlavePath();
  if (!i.options.linkPath.empty() && !i.link.Make(i.devicePath, i.options.linkPath, error))
    return fail({});
  if (i.options.announce && !i.announcement.Announce(i.devicePath, error)) return fail({});
  i.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (i.wake < 0) return fail(std::string("eventfd: ") + std::strerror(errno));
  i.thread = std::thread([&i] { i.Run(); });
  return true;
}

void ReplayPhone::Stop() {
  Impl& i = *impl_;
  if (i.thread.joinable()) {
    i.stopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(i.wake, &one, sizeof one);
    i.thread.join();
  }
  if (i.wake >= 0) close(i.wake);
  i.wake = -1;
  i.line.Close();
  i.link.Remove();
  i.announcement.Remove();
}

const std::string& ReplayPhone::DevicePath() const { return impl_->devicePath; }

std::string ReplayPhone::Failure() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->engine.Failure();
}

std::string ReplayPhone::Unfinished() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->engine.Unfinished();
}

}  // namespace phone
