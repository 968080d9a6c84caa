#include "cli/interrupt_signal.h"

#include <signal.h>

#include <csignal>

namespace {

// A signal handler can reach nothing but a flag of this type; one program, one handler.
volatile std::sig_atomic_t interrupted = 0;
struct sigaction previous {};

void OnInterrupt(int) { interrupted = 1; }

}  // namespace

InterruptSignal::InterruptSignal() {
  interrupted = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the second Ctrl-C finds the default action again. No SA_RESTART: a wait in
  // progress returns early, and the serial layer retries after EINTR anyway.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, nullptr, &previous);
  // Started with Ctrl-C ignored (a background job of a shell without job control): keep it so.
  if (previous.sa_handler != SIG_IGN) sigaction(SIGINT, &action, nullptr);
}

InterruptSignal::~InterruptSignal() { sigaction(SIGINT, &previous, nullptr); }

bool InterruptSignal::Raised() const { return interrupted != 0; }
