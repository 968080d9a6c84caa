/*
 * Holds outgoing bytes in a queue, each with the moment it is due, and writes them to the line as
 * those moments come. The caller queues bytes, asks Next() when to wake and then calls Flush(),
 * which works on the front of the queue only, so order is kept. When the line is full, both stand
 * still until LineHasRoom() or Clear().
 */
#include "phone/paced_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace phone {

void PacedOutput::QueueReplies(std::vector<PhoneReply>& replies, Clock::time_point heard,
                               Clock::duration latency) {
  const PhoneReply* previous = nullptr;  // the last of these replies that was queued
  for (PhoneReply& reply : replies) {
    if (reply.bytes.empty()) continue;
    std::vector<Clock::time_point> due =
        Schedule(reply.bytes.size(), reply.baud, heard + latency + reply.delay);
    // `previous` is set only after a push in this call, so queue_.back() is the piece to extend.
    // The joined bytes then count as one reply for Next() and for the trace.
    if (previous != nullptr && previous->baud == reply.baud && previous->delay == reply.delay) {
      Outgoing& joined = queue_.back();
      joined.bytes.insert(joined.bytes.end(), reply.bytes.begin(), reply.bytes.end());
      joined.due.insert(joined.due.end(), due.begin(), due.end());
      continue;
    }
    Outgoing next;
    next.due = std::move(due);
    next.bytes = std::move(reply.bytes);
    next.baud = reply.baud;
    queue_.push_back(std::move(next));
    previous = &reply;
  }
}

void PacedOutput::QueueUnprompted(Bytes bytes, unsigned baud, Clock::time_point now) {
  if (bytes.empty()) return;
  Outgoing next;
  next.due = Schedule(bytes.size(), baud, now);
  next.bytes = std::move(bytes);
  next.baud = baud;
  queue_.push_back(std::move(next));
}

std::vector<Clock::time_point> PacedOutput::Schedule(std::size_t count, unsigned baud,
                                                     Clock::time_point notBefore) {
  std::vector<Clock::time_point> due = clock_.Schedule(count, baud, notBefore);
  if (adapterBatch_ > Clock::duration::zero())
    for (Clock::time_point& moment : due) {
      const Clock::duration since = moment.time_since_epoch();
      // Rounds up to a whole batch: with a batch of 10 ticks, 21 becomes (21 + 9) / 10 = 3
      // batches, or 30, while 20 stays 20.
      const auto batches = (since + adapterBatch_ - Clock::duration(1)) / adapterBatch_;
      moment = Clock::time_point(batches * adapterBatch_);
    }
  return due;
}

std::optional<PacedOutput::NextWrite> PacedOutput::Next() const {
  if (queue_.empty() || blocked_) return std::nullopt;
  const Outgoing& reply = queue_.front();
  // Entries are queued with at least one byte and leave once fully written, so both accesses are
  // valid. If the next byte is due at 5 ms and the last at 8 ms, the wake-up is at 6 ms; a last
  // byte at 5.4 ms brings it to 5.4 ms.
  const Clock::time_point at = std::min(reply.due[reply.written] + kOutputBurst, reply.due.back());
  return NextWrite{at, at == reply.due.back()};
}

void PacedOutput::Flush(int fd, PhoneTrace& trace) {
  while (!queue_.empty() && !blocked_) {
    Outgoing& next = queue_.front();
    const Clock::time_point now = Clock::now();
    std::size_t due = next.written;
    while (due < next.bytes.size() && next.due[due] <= now) ++due;
    if (due > next.written) {
      const ssize_t n = write(fd, next.bytes.data() + next.written, due - next.written);
      if (n < 0 && errno == EAGAIN) {
        blocked_ = true;
        return;
      }
      if (n < 0 && errno != EINTR) {
        queue_.pop_front();  // the line is gone; what it would have carried is lost
        continue;
      }
      // After a short or interrupted write, the remaining bytes stay queued and the next Flush()
      // resumes from `written`.
      if (n > 0) next.written += static_cast<std::size_t>(n);
    }
    if (next.written < next.bytes.size()) return;  // the rest is not due yet
    trace.Add({TraceKind::kSent, next.baud, next.bytes}, Clock::now());
    queue_.pop_front();
  }
}

void PacedOutput::Clear() {
  queue_.clear();
  // Otherwise the block from the old line would hold back whatever is queued next.
  blocked_ = false;
}

}  // namespace phone
