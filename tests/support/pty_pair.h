#pragma once
// PtyPair: a pseudo-terminal pair for tests. The code under test opens SlavePath() like any
// serial device; the test plays the other end of the cable on the master.
//
// The slave starts in raw mode (no echo, no line editing, modem lines ignored), so bytes written on
// the master reach the reader unchanged even before the code under test has opened the slave. The
// pair keeps one slave descriptor of its own open, so the master never sees a hang-up between the
// close and the reopen of the device under test; CloseMaster() is the unplugged cable.
//
// The line settings of the slave can be read back on the master, the speed included (also a
// speed outside the standard table, which only the termios2 interface reports). A pty has no
// parity and always 8 data bits, whatever the slave was told.
//
// Waits are bounded by a guard time that is only a safety net against a hanging test: every
// wait returns as soon as the awaited bytes are there.

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/termios2_speed.h"

namespace testing_support {

// The slave's settings, read on the master.
using PtyLineSettings = platform::TtySettings;

class PtyPair {
 public:
  static constexpr std::chrono::milliseconds kGuard{5000};

  // Opens the pair; a failure is a fatal test failure (the test cannot go on without it).
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& SlavePath() const { return slavePath_; }
  int MasterFd() const { return master_; }

  // The slave's settings as the master sees them.
  PtyLineSettings ReadLineSettings() const;

  // Writes every byte on the master (the phone talking).
  void Write(const std::string& bytes);
  // Reads on the master until `count` bytes have arrived or the guard time passed.
  std::string ReadExactly(std::size_t count, std::chrono::milliseconds guard = kGuard);
  // Reads on the master until the text ends with `terminator` or the guard time passed; never
  // reads past the terminator.
  std::string ReadUntil(const std::string& terminator, std::chrono::milliseconds guard = kGuard);
  // Whatever the master can read right now, without waiting.
  std::string ReadAvailable();
  // Waits until bytes written on the master can be read on the slave (a pty hands them over
  // asynchronously); false after the guard time. Reads nothing.
  bool WaitForInputAtSlave(std::chrono::milliseconds guard = kGuard);

  // The cable pulled: the slave side then sees a hang-up.
  void CloseMaster();
  // Drops the pair's own slave descriptor (the master then sees EIO once nobody holds it).
  void CloseSlave();

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

}  // namespace testing_support
