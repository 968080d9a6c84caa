#pragma once
// The replaying phone's behaviour without its line: the host's bytes are held against the
// requests of a recorded session in order, byte by byte (the host may write a request in
// pieces, or two in one write), each at the speed it was recorded at. A request heard whole is
// answered with the pieces of its recorded reply, each as long after the request as the host
// read it then. The first byte that differs, or comes at another speed, ends the replay: the
// failure names the trace's line and what came instead, and nothing is answered any more. No
// I/O and no clock of its own: the caller queues the replies from when it heard the bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "phone/phone_engine.h"
#include "phone/replay_script.h"

namespace phone {

class ReplayEngine {
 public:
  explicit ReplayEngine(ReplayScript script) : script_(std::move(script)) {}

  // Bytes the host sent at `hostBaud`; the replies to the requests they complete go to
  // `replies`, each with its delay from now.
  void Receive(const std::uint8_t* data, std::size_t count, unsigned hostBaud,
               std::vector<PhoneReply>& replies);

  // How the host left the recorded way, e.g. "line 42: expected 02070502... got 0501040D";
  // empty while it follows it.
  const std::string& Failure() const { return failure_; }
  // Every request of the session has been heard whole.
  bool Finished() const { return next_ == script_.exchanges.size(); }
  // When the host stopped before the end: the request still expected, "line 17: expected
  // 05010407 got nothing"; empty once finished or after a failure.
  std::string Unfinished() const;

 private:
  void Fail(const std::string& expected, const Bytes& got, const std::string& speeds);

  ReplayScript script_;
  std::size_t next_ = 0;  // the exchange whose request is being heard
  Bytes heard_;           // its bytes heard so far
  std::string failure_;
};

// Up to 16 bytes in upper-case hex, "..." after them when there are more.
std::string ShortHex(const Bytes& bytes);

}  // namespace phone
