#pragma once
// The signals that end a command line run: SIGINT (Ctrl-C), SIGTERM (kill, timeout, a
// service manager) and SIGHUP (a closed terminal or SSH session). While an InterruptSignal
// lives, the first of them only records its number; the front end reads it whenever the core
// asks for the cancel request or handles events, so a capture stops exactly as a click on
// "cancel" stops it: the phone is sent back to AT mode and the port is closed. The handler
// does nothing else (no output, no locks). It is installed for one shot: a second signal of
// the same kind ends the program at once, the way out when the user does not want to wait for
// the phone. A signal the program was started with ignored (a background job's SIGINT, nohup's
// SIGHUP) stays ignored.
//
// SIGPIPE is ignored meanwhile: a reader that went away must not kill the program with the
// phone in BFB mode. A write that then fails with EPIPE is reported with
// RaiseForClosedPipe(), and ends the run as the signal would have.

#include <string>

class InterruptSignal {
 public:
  InterruptSignal();   // installs the handlers and lowers the flag
  ~InterruptSignal();  // puts the previous handlers back
  InterruptSignal(const InterruptSignal&) = delete;
  InterruptSignal& operator=(const InterruptSignal&) = delete;

  // True once one of the signals has arrived since construction.
  bool Raised() const;
  // The number of the first signal that arrived (SIGPIPE for a closed pipe), 0 for none.
  int Signal() const;
  // A write found its reader gone: the run ends as if SIGPIPE had arrived (unless a signal
  // came first).
  void RaiseForClosedPipe() const;
};

// The last line of a run that `signal` ended: "tarnvik-cli: interrupted[ by SIGTERM]; " and
// what it had done by then (`tally`, e.g. "2 picture(s) written"). Ctrl-C goes without a name.
std::string InterruptedLine(int signal, const std::string& tally);

// The exit status of a run ended by `signal`, as a shell shows one: 128 + its number.
inline constexpr int ExitStatusForSignal(int signal) { return 128 + signal; }
