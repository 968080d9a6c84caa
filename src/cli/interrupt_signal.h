#pragma once
// Ctrl-C for the command line. While an InterruptSignal lives, the first SIGINT only raises a
// flag; the front end reads it whenever the core asks for the cancel request or handles
// events, so a capture stops exactly as a click on "cancel" stops it: the phone is sent back
// to AT mode and the port is closed. The handler does nothing else (no output, no locks).
// It is installed for one shot: a second Ctrl-C ends the program at once, the way out when
// the user does not want to wait for the phone. A program started with SIGINT ignored keeps
// ignoring it, as background jobs expect.

class InterruptSignal {
 public:
  InterruptSignal();   // installs the handler and lowers the flag
  ~InterruptSignal();  // puts the previous handler back
  InterruptSignal(const InterruptSignal&) = delete;
  InterruptSignal& operator=(const InterruptSignal&) = delete;

  // True once SIGINT has arrived since construction.
  bool Raised() const;
};
