#pragma once
// The phone's end of the cable: the master of a pseudo-terminal pair. The slave starts in raw
// mode (no echo, no line editing), and the phone holds a descriptor of the slave itself, so
// the master never sees a hang-up while the host closes and reopens the device. The master is
// non-blocking.

#include <string>

namespace phone {

class PtyLine {
 public:
  PtyLine() = default;
  ~PtyLine();  // Close()
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;

  // False with `error` set when the pair cannot be made; nothing is left open then.
  bool Open(std::string* error);
  // Closes both ends: the host's reads then see a hang-up, as if the cable were pulled.
  void Close();

  int Master() const { return master_; }
  const std::string& SlavePath() const { return slavePath_; }

  // The speed the host last set on the slave (its output speed, bits per second), read off
  // the master; also speeds outside the standard table. 0 when it cannot be read.
  unsigned HostBaud() const;

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

}  // namespace phone
