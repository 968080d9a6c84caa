#include "screenshot/block_reader.h"

#include <chrono>

#include "bfb/bfb_frames.h"
#include "bfb/hex_frame.h"
#include "front_end/capture_view.h"
#include "platform/comm_timeouts.h"
#include "platform/ticks.h"

namespace {

// How long after the last reply's last byte the check after the last block waits for a first
// byte when none is there. Bytes that follow a reply back to back (a reply sent twice, a stray
// byte) arrive within a byte time (87 us at 115200 baud); the rest is room for the scheduler.
// Well below a block's 100 ms read, which would hold the front end that long without an event
// pump.
constexpr std::chrono::milliseconds kTrailingWait{5};

// One read of the wait for a late reply: it ends at the reply's first byte or after this long,
// so that events are handled as often as between the blocks of a download.
constexpr std::uint32_t kWaitSliceMs = 10;

}  // namespace

BlockReader::BlockReader(TCommPort& port, CaptureView& view, const DownloadPolicy& policy)
    : port_(port),
      view_(view),
      policy_(policy),
      lastByteTick_(platform::TickCount()),
      lastByteTime_(std::chrono::steady_clock::now()) {}

void BlockReader::Request(std::uint32_t address) {
  SendHexFrame(port_, MemoryReadFrame(address));
  if (!portError_) portError_ = port_.LastError();
}

BlockRead BlockReader::Read(std::uint32_t address) {
  const bool checks = policy_.ChecksReplies();
  bool askedAfterWait = false;
  for (int requests = 1;; ++requests) {
    // A block asked again goes out on a purged line, so that its reply is the next to come.
    if (checks || requests > 1) port_.PurgePort();
    Request(address);
    if (requests == 1 && policy_.eventsWhileReplyComes) view_.ProcessMessages();
    const ReplyRead read = ReadReply();
    if (read.end != BlockRead::End::kReply) return {read.end};
    if (read.bytes == 0) {
      // Nothing for the whole wait: the reply is later still, or the request was lost. The
      // block is asked once more, and its reply gets the whole wait again (a reply that comes
      // late meanwhile is its own block's: the phone answers in order).
      if (read.waited && !askedAfterWait) {
        askedAfterWait = true;
        ++retries_;
        RestartSilence();
        view_.ProcessMessages();
        continue;
      }
      if (SilentTooLong()) return {BlockRead::End::kSilent};
      return {BlockRead::End::kReply, false};
    }
    if (read.bytes == kReplySize && (!checks || HeaderMatches()))
      return {BlockRead::End::kReply, true};
    // Short, or a wrong header: asked again as often as the policy allows.
    if (!checks || requests > policy_.blockRetries) return {BlockRead::End::kReply, false};
    ++retries_;
    view_.ProcessMessages();
  }
}

// The line is watched as after the last block (kTrailingWait from the reply before), with the
// reply asked for ahead as the one thing allowed to come meanwhile: bytes already there before
// the request, or behind its reply within that time, are not its.
BlockReader::AheadRead BlockReader::ReadAhead(std::uint32_t address) {
  const std::chrono::steady_clock::time_point replyBefore = lastByteTime_;
  if (const std::uint32_t waiting = DrainWith({.ReadIntervalTimeout = platform::kMaxDword}))
    return {BlockRead::End::kReply, false, waiting};
  Request(address);
  if (policy_.eventsWhileReplyComes) view_.ProcessMessages();
  const ReplyRead read = ReadReply();
  // A reply read whole before a cancel still tells whether the line was clean.
  if (read.bytes < kReplySize || !HeaderMatches()) return {read.end, false, read.bytes};
  const std::uint32_t behind = BytesWithin(replyBefore);
  return {read.end, behind == 0, read.bytes + behind};
}

std::uint32_t BlockReader::ReadMore(std::uint32_t have) {
  const std::uint32_t got = port_.ReadBytes(reply_.data() + have, kReplySize - have);
  if (!portError_) portError_ = port_.LastError();
  if (got > 0) {
    lastByteTick_ = platform::TickCount();
    lastByteTime_ = std::chrono::steady_clock::now();
  }
  return got;
}

// The reply to the request just sent. The phone answers in order, so a reply that has not come
// within the read's time-out is late, not lost, as long as the line has not been quiet for the
// policy's wait: more reads follow, with events handled between them. A reply whose first bytes
// came is read on while its bytes keep coming. Cancel and hang-up are tested after every read.
BlockReader::ReplyRead BlockReader::ReadReply() {
  ReplyRead read;
  for (;;) {
    const std::uint32_t got = ReadMore(read.bytes);
    read.bytes += got;
    if (view_.CancelRequested()) return {BlockRead::End::kCancelled, read.bytes};
    if (got == 0 && port_.LastReadHungUp()) return {BlockRead::End::kHungUp};
    if (read.bytes == kReplySize) return read;
    if (got > 0) continue;            // the rest of a reply that is still arriving
    if (read.bytes > 0) return read;  // short: nothing more came within a read's time-out
    if (QuietFor(policy_.lateReplyWaitMs)) return read;
    if (const BlockRead::End end = AwaitLateReply(read); end != BlockRead::End::kReply)
      return {end};
    if (read.bytes == 0) {
      read.waited = true;
      return read;
    }
  }
}

// Reads of kWaitSliceMs until the first bytes of the reply come (read.bytes) or the line has
// been quiet for the policy's wait, events handled between them; the time-outs in force are put
// back afterwards.
BlockRead::End BlockReader::AwaitLateReply(ReplyRead& read) {
  const platform::CommTimeouts inForce = port_.Timeouts();
  if (!port_.SetTimeouts({.ReadIntervalTimeout = platform::kMaxDword,
                          .ReadTotalTimeoutMultiplier = platform::kMaxDword,
                          .ReadTotalTimeoutConstant = kWaitSliceMs}))
    return BlockRead::End::kReply;
  BlockRead::End end = BlockRead::End::kReply;
  while (!QuietFor(policy_.lateReplyWaitMs)) {
    view_.ProcessMessages();
    const std::uint32_t got = ReadMore(0);
    read.bytes = got;
    if (view_.CancelRequested()) {
      end = BlockRead::End::kCancelled;
      break;
    }
    if (got == 0 && port_.LastReadHungUp()) {
      end = BlockRead::End::kHungUp;
      break;
    }
    if (got > 0) break;
  }
  port_.SetTimeouts(inForce);
  return end;
}

std::string BlockReader::DataHex() const {
  return BytesToHex(std::string_view(reply_.data() + kReplyHeaderSize, kBlockSize));
}

bool BlockReader::HeaderMatches() const {
  return BytesToHex(std::string_view(reply_.data(), kReplyHeaderSize)) == kMemoryReadReplyHeader;
}

bool BlockReader::QuietFor(std::uint32_t ms) const {
  return platform::TickCount() - lastByteTick_ >= ms;
}

bool BlockReader::SilentTooLong() const {
  return policy_.silenceLimitMs != 0 && QuietFor(policy_.silenceLimitMs);
}

void BlockReader::RestartSilence() { lastByteTick_ = platform::TickCount(); }

// Reads what the line holds under `timeouts` until a read brings nothing (at most one reply's
// length), then puts back the time-outs that were in force, so the rest of the capture reads
// as before. Returns the count of bytes read.
std::uint32_t BlockReader::DrainWith(const platform::CommTimeouts& timeouts) {
  if (!port_.IsOpen()) return 0;  // every read has failed and said so already
  const platform::CommTimeouts inForce = port_.Timeouts();
  if (!port_.SetTimeouts(timeouts)) return 0;
  std::array<char, kReplySize> rest{};
  std::uint32_t total = 0;
  while (total < kReplySize) {
    const std::uint32_t got = port_.ReadBytes(rest.data(), kReplySize - total);
    if (got == 0) break;
    total += got;
  }
  port_.SetTimeouts(inForce);
  if (total > 0) lastByteTime_ = std::chrono::steady_clock::now();
  return total;
}

// The wait counts from the last byte that came: the time the front end took since (showing the
// block, handling its events) is time the line had already.
std::uint32_t BlockReader::BytesAfterLastReply() { return BytesWithin(lastByteTime_); }

// What is buffered, else the first bytes to come until kTrailingWait after `replyEnd`.
std::uint32_t BlockReader::BytesWithin(std::chrono::steady_clock::time_point replyEnd) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(
      kTrailingWait - (std::chrono::steady_clock::now() - replyEnd));
  if (left.count() <= 0) return DrainWith({.ReadIntervalTimeout = platform::kMaxDword});
  return DrainWith({.ReadIntervalTimeout = platform::kMaxDword,
                    .ReadTotalTimeoutMultiplier = platform::kMaxDword,
                    .ReadTotalTimeoutConstant = static_cast<std::uint32_t>(left.count())});
}

bool BlockReader::BytesWaiting() {
  return DrainWith({.ReadIntervalTimeout = platform::kMaxDword}) > 0;
}

bool BlockReader::RepeatsBlock(std::uint32_t address, std::string_view dataHex) {
  port_.PurgePort();
  SendHexFrame(port_, MemoryReadFrame(address));
  const std::uint32_t got = port_.ReadBytes(reply_.data(), kReplySize);
  if (got > 0) lastByteTime_ = std::chrono::steady_clock::now();
  ++retries_;
  return got == kReplySize && HeaderMatches() && !BytesWaiting() && DataHex() == dataHex;
}
