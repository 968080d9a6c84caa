#pragma once
// A pseudo-terminal pair: the slave is a real tty that any program opens by its path like a
// serial device; whoever holds the master plays the far end of the cable.

#include <optional>
#include <string>

namespace platform {

struct PseudoTerminal {
  int master = -1;  // non-blocking
  int slave = -1;   // one descriptor of the slave, blocking
  std::string slavePath;
};

// Opens a pair. Both descriptors are close-on-exec and neither becomes a controlling
// terminal. The slave is left in raw mode (no echo, no line editing, 8 data bits), receiver
// on and modem lines ignored, so bytes written on the master reach a reader of the slave
// unchanged even before anyone else has opened it. The caller owns both descriptors and
// closes them; while it holds the slave open the master never sees a hang-up.
//
// On failure: nullopt, `error` (when given) set to what failed and why ("cannot open a
// pseudo-terminal: ...", "cannot set up the pseudo-terminal: ...", "cannot open the
// pseudo-terminal's device: ...", "cannot read the device's settings: ...", "cannot set raw
// mode: ..."), and nothing left open.
std::optional<PseudoTerminal> OpenPseudoTerminal(std::string* error);

}  // namespace platform
