/*
 * Builds the pair in a chain of steps, each run only if the ones before it succeeded. The first to
 * fail leaves its text in a local string, and one shared exit then closes whatever was opened.
 */
#include "platform/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Reads errno, so call it straight after the failing call, before close() can change it.
std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::optional<PseudoTerminal> OpenPseudoTerminal(std::string* error) {
  PseudoTerminal pty;
  std::string failure;
  pty.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  char name[128] = {};
  termios raw{};
  if (pty.master < 0) {
    failure = Failure("cannot open a pseudo-terminal");
  } else if (grantpt(pty.master) != 0 || unlockpt(pty.master) != 0 ||
             ptsname_r(pty.master, name, sizeof name) != 0) {
    failure = Failure("cannot set up the pseudo-terminal");
  } else if ((pty.slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0) {
    failure = Failure("cannot open the pseudo-terminal's device");
  } else if (tcgetattr(pty.slave, &raw) != 0) {
    failure = Failure("cannot read the device's settings");
  } else {
    // cfmakeraw edits an existing set of flags, hence the tcgetattr before it.
    cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    if (tcsetattr(pty.slave, TCSANOW, &raw) != 0) failure = Failure("cannot set raw mode");
  }
  if (!failure.empty()) {
    if (error) *error = failure;
    // Descriptors start at -1, which marks those not opened.
    if (pty.slave >= 0) close(pty.slave);
    if (pty.master >= 0) close(pty.master);
    return std::nullopt;
  }
  pty.slavePath = name;
  return pty;
}

}  // namespace platform
