/*
 * Opens and closes the pseudo-terminal pair and reads the host's speed from its master.
 */
#include "phone/pty_line.h"

#include <unistd.h>

#include "platform/pseudo_terminal.h"
#include "platform/termios2_speed.h"

namespace phone {

PtyLine::~PtyLine() { Close(); }

bool PtyLine::Open(std::string* error) {
  // Lets go of an earlier pair first, so opening twice leaks no descriptor.
  Close();
  std::optional<platform::PseudoTerminal> pty = platform::OpenPseudoTerminal(error);
  if (!pty) return false;
  master_ = pty->master;
  slave_ = pty->slave;
  slavePath_ = pty->slavePath;
  return true;
}

void PtyLine::Close() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  // Marks both as closed, so a second Close(), as from the destructor, does nothing.
  slave_ = master_ = -1;
}

unsigned PtyLine::HostBaud() const {
  platform::TtySettings settings;
  int errnoValue = 0;
  if (master_ < 0 || !platform::ReadTtySettings(master_, settings, errnoValue)) return 0;
  return settings.outputSpeed;
}

}  // namespace phone
