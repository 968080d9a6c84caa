#include "cli/interrupt_signal.h"

#include <signal.h>

#include <csignal>
#include <cstring>

namespace {

// A signal handler can reach nothing but a flag of this type; one program, one handler.
volatile std::sig_atomic_t raisedSignal = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[3]{};
struct sigaction previousPipe {};

void OnSignal(int signal) {
  if (raisedSignal == 0) raisedSignal = signal;
}

}  // namespace

InterruptSignal::InterruptSignal() {
  raisedSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the second signal finds the default action again. No SA_RESTART: a wait in
  // progress returns early, and the serial layer retries after EINTR anyway.
  action.sa_flags = SA_RESETHAND;
  for (int i = 0; i < 3; ++i) {
    sigaction(kEndingSignals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previousPipe);
}

InterruptSignal::~InterruptSignal() {
  for (int i = 0; i < 3; ++i) sigaction(kEndingSignals[i], &previous[i], nullptr);
  sigaction(SIGPIPE, &previousPipe, nullptr);
}

bool InterruptSignal::Raised() const { return raisedSignal != 0; }

int InterruptSignal::Signal() const { return raisedSignal; }

void InterruptSignal::RaiseForClosedPipe() const {
  if (raisedSignal == 0) raisedSignal = SIGPIPE;
}

std::string InterruptedLine(int signal, const std::string& tally) {
  const char* name = sigabbrev_np(signal);
  const std::string by = signal == SIGINT || name == nullptr ? "" : std::string(" by SIG") + name;
  return "tarnvik-cli: interrupted" + by + "; " + tally;
}
