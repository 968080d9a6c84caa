#pragma once
// The phone's replies on their way out: each byte gets the moment it is out on the line from
// the line clock (when its request was heard, plus the latency and the reply's own delay), and
// is written once that moment has come. Bytes inside a reply go out in bursts of up to
// kOutputBurst of line time, as a USB serial adapter delivers them, rather than with one
// wake-up per byte; the last byte of a reply keeps its exact moment. A host that does not read
// blocks the output until its line has room again. Phone thread only.

#include <chrono>
#include <deque>
#include <optional>
#include <vector>

#include "phone/line_clock.h"
#include "phone/phone_engine.h"
#include "phone/phone_trace.h"

namespace phone {

class PacedOutput {
 public:
  static constexpr auto kOutputBurst = std::chrono::milliseconds(1);
  // A sleep overshoots by tens of microseconds (over 1 % of a 35-byte reply at 115200 baud):
  // the end of a reply, which the host waits for, is slept for until this much before it and
  // spun for the rest.
  static constexpr auto kSpinBeforeReplyEnd = std::chrono::microseconds(150);

  struct NextWrite {
    Clock::time_point at;
    bool endsReply;  // the last byte of a reply goes out then
  };

  // `adapterBatch` not zero: every byte reaches the host at the next multiple of it (a USB
  // serial adapter that hands bytes on in batches); zero: at its moment on the line.
  explicit PacedOutput(LineClock& clock, Clock::duration adapterBatch = Clock::duration::zero())
      : clock_(clock), adapterBatch_(adapterBatch) {}

  // Queues the replies to bytes heard at `heard`, each `latency` and its own delay later. A
  // reply that follows the one before back to back (the reply sent twice, a stray byte after
  // it) leaves with it in one piece, as on a wire; written on its own, a busy machine could
  // hold it back past the host's next request and make it a late reply instead.
  void QueueReplies(std::vector<PhoneReply>& replies, Clock::time_point heard,
                    Clock::duration latency);
  // Queues bytes the phone sends unprompted at `baud`, after every reply already queued.
  void QueueUnprompted(Bytes bytes, unsigned baud, Clock::time_point now);

  // When bytes are next due to be written; none while nothing is queued or the line is full.
  std::optional<NextWrite> Next() const;
  // The host does not read: the caller waits for room on the line, then calls LineHasRoom().
  bool Blocked() const { return blocked_; }
  void LineHasRoom() { blocked_ = false; }

  // Writes to `fd` every byte whose moment has come; a reply written in full is traced as sent.
  void Flush(int fd, PhoneTrace& trace);
  // Drops everything still queued (the line is gone).
  void Clear();

 private:
  struct Outgoing {
    Bytes bytes;
    std::vector<Clock::time_point> due;  // when each byte is out on the line
    std::size_t written = 0;
    unsigned baud = 0;
  };

  std::vector<Clock::time_point> Schedule(std::size_t count, unsigned baud,
                                          Clock::time_point notBefore);

  LineClock& clock_;
  Clock::duration adapterBatch_;
  std::deque<Outgoing> queue_;
  bool blocked_ = false;
};

}  // namespace phone
