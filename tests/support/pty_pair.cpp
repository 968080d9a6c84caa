/*
 * Owns both descriptors of a pseudo-terminal pair and passes reads, writes and waits on to the
 * helpers of tty_io.h. A descriptor of -1 marks a side that is closed or never opened, and the
 * close methods keep to that. Bytes written on the master come out at the slave and the other way
 * round.
 */
#include "pty_pair.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include "platform/pseudo_terminal.h"
#include "tty_io.h"

namespace testing_support {

PtyPair::PtyPair() {
  std::string error;
  std::optional<platform::PseudoTerminal> pty = platform::OpenPseudoTerminal(&error);
  if (!pty) {
    ADD_FAILURE() << error;
    return;
  }
  master_ = pty->master;
  slave_ = pty->slave;
  slavePath_ = pty->slavePath;
}

PtyPair::~PtyPair() {
  CloseSlave();
  CloseMaster();
}

PtyLineSettings PtyPair::ReadLineSettings() const {
  PtyLineSettings settings;
  int errnoValue = 0;
  if (!platform::ReadTtySettings(master_, settings, errnoValue))
    ADD_FAILURE() << "TCGETS2: " << std::strerror(errnoValue);
  return settings;
}

void PtyPair::Write(const std::string& bytes) { WriteAll(master_, bytes, kGuard); }

std::string PtyPair::ReadExactly(std::size_t count, std::chrono::milliseconds guard) {
  // The qualified name reaches the free function; inside the class the plain name finds this
  // member instead.
  return testing_support::ReadExactly(master_, count, guard);
}

std::string PtyPair::ReadUntil(const std::string& terminator, std::chrono::milliseconds guard) {
  return testing_support::ReadUntil(master_, terminator, guard);
}

std::string PtyPair::ReadAvailable() { return testing_support::ReadAvailable(master_); }

bool PtyPair::WaitForInputAtSlave(std::chrono::milliseconds guard) {
  if (slave_ < 0) {
    ADD_FAILURE() << "the slave side is closed";
    return false;
  }
  return WaitForInput(slave_, guard);
}

void PtyPair::CloseMaster() {
  if (master_ >= 0) close(master_);
  // Back to -1, so that the destructor, which closes again, does not close a number that may
  // belong to another file by then.
  master_ = -1;
}

void PtyPair::CloseSlave() {
  if (slave_ >= 0) close(slave_);
  slave_ = -1;
}

}  // namespace testing_support
