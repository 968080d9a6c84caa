/*
 * Collects raw bytes in one buffer and cuts whole frames from its front. Append() adds bytes and
 * notes their arrival time, Next() removes junk and at most one frame, and DropStale() gives up a
 * byte when a partial frame has waited too long, after which Next() can search again.
 */
#include "phone/bfb_frame_reader.h"

#include <utility>

namespace phone {
namespace {

bool KnownType(std::uint8_t type) {
  return type == 0x01 || type == 0x02 || type == 0x05 || type == 0x06;
}

constexpr std::uint8_t kAtInFrame = 0x06;
constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;

}  // namespace

void BfbFrameReader::Append(const std::uint8_t* data, std::size_t count, Clock::time_point now) {
  buffer_.insert(buffer_.end(), data, data + count);
  // An empty append must not renew the idle time.
  if (count > 0) lastByte_ = now;
}

std::optional<Bytes> BfbFrameReader::Next(Bytes* junk) {
  std::size_t skipped = 0;
  std::optional<Bytes> frame;
  while (buffer_.size() - skipped >= 3) {
    const std::uint8_t* head = buffer_.data() + skipped;
    const std::size_t length = head[1];
    const bool plausible =
        KnownType(head[0]) && (head[0] ^ head[1]) == head[2] && length > 0 && length <= kMaxPayload;
    if (!plausible) {
      ++skipped;
      continue;
    }
    // Example: 06 0A 0C passes, since 06 XOR 0A is 0C, and gives a size of 13, or 14 with the LF.
    std::size_t size = 3 + length;
    if (buffer_.size() - skipped < size) break;  // partial: wait for the rest
    if (head[0] == kAtInFrame && head[size - 1] == kCr && buffer_.size() - skipped > size &&
        head[size] == kLf)
      ++size;
    frame.emplace(head, head + size);
    skipped += size;
    break;
  }
  // `skipped` now covers the frame as well, so its size is taken off to leave only the junk before
  // it.
  if (frame) {
    if (junk)
      junk->insert(junk->end(), buffer_.begin(), buffer_.begin() + (skipped - frame->size()));
  } else if (junk) {
    junk->insert(junk->end(), buffer_.begin(), buffer_.begin() + skipped);
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + skipped);
  return frame;
}

std::optional<Clock::time_point> BfbFrameReader::StaleAt(Clock::duration idle) const {
  if (buffer_.empty()) return std::nullopt;
  return lastByte_ + idle;
}

// lastByte_ stays as it is, so after one drop the next byte is stale at once and no second idle
// wait is needed.
std::optional<std::uint8_t> BfbFrameReader::DropStale(Clock::time_point now, Clock::duration idle) {
  if (buffer_.empty() || now < lastByte_ + idle) return std::nullopt;
  const std::uint8_t first = buffer_.front();
  buffer_.erase(buffer_.begin());
  return first;
}

Bytes BfbFrameReader::TakeRest() { return std::exchange(buffer_, {}); }

}  // namespace phone
