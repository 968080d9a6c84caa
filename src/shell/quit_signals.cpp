/*
 * Turns the process's quit signals into one Qt signal in the event loop. A handler may do very
 * little, so it only sends the number through a socket pair; the notifier then wakes ReadSignal,
 * which reports the first number. The sockets and saved handlers are globals because a handler
 * gets no object.
 */
#include "shell/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace {

constexpr std::array kQuitSignals = {SIGTERM, SIGHUP, SIGINT};

// The socket pair's two ends: the handler writes into [0], the event loop reads [1].
int gSignalSockets[2] = {-1, -1};
struct sigaction gPrevious[kQuitSignals.size()];

extern "C" void WriteSignalNumber(int signal) {
  // write may change errno, which the interrupted code may be about to read. SIGTERM, 15, fits the
  // single byte.
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = write(gSignalSockets[0], &number, 1);
  errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
  if (gSignalSockets[0] >= 0) throw std::logic_error("quit signals are watched already");
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalSockets) != 0)
    throw std::runtime_error("cannot watch the quit signals: no socket pair");
  notifier_ = new QSocketNotifier(gSignalSockets[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::ReadSignal);
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
    struct sigaction action {};
    sigaction(kQuitSignals[i], nullptr, &gPrevious[i]);
    // Restoring an ignored signal later is harmless, since gPrevious holds it too.
    if (gPrevious[i].sa_handler == SIG_IGN) continue;
    action.sa_handler = WriteSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(kQuitSignals[i], &action, nullptr);
  }
}

QuitSignals::~QuitSignals() {
  // Handlers go back before the sockets close, so none writes to a closed descriptor.
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i)
    sigaction(kQuitSignals[i], &gPrevious[i], nullptr);
  delete notifier_;
  close(gSignalSockets[0]);
  close(gSignalSockets[1]);
  gSignalSockets[0] = gSignalSockets[1] = -1;
}

void QuitSignals::ReadSignal() {
  unsigned char number = 0;
  while (read(gSignalSockets[1], &number, 1) == 1) {
    // Later bytes are still read, or the notifier would keep firing.
    if (caught_ != 0) continue;
    caught_ = number;
    emit Arrived(caught_);
  }
}
