#include "screenshot/block_reader.h"

#include "bfb/bfb_frames.h"
#include "bfb/hex_frame.h"
#include "front_end/capture_view.h"
#include "platform/comm_timeouts.h"
#include "platform/ticks.h"

namespace {

// How long the check after the last block waits for a first byte when none is there. Bytes
// that follow a reply back to back (a reply sent twice, a stray byte) arrive within a byte time
// (87 us at 115200 baud); the rest is room for the scheduler. Well below a block's 100 ms read,
// which would hold the front end that long without an event pump.
constexpr std::uint32_t kTrailingWaitMs = 5;

}  // namespace

BlockReader::BlockReader(TCommPort& port, CaptureView& view, const DownloadPolicy& policy)
    : port_(port), view_(view), policy_(policy), lastByteTick_(platform::TickCount()) {}

void BlockReader::Request(std::uint32_t address) {
  SendHexFrame(port_, MemoryReadFrame(address));
  if (!portError_) portError_ = port_.LastError();
}

BlockRead BlockReader::Read(std::uint32_t address) {
  const bool checks = policy_.ChecksReplies();
  for (int requests = 1;; ++requests) {
    if (checks) port_.PurgePort();
    Request(address);
    const std::uint32_t got = port_.ReadBytes(reply_.data(), kReplySize);
    if (!portError_) portError_ = port_.LastError();
    if (view_.CancelRequested()) return {BlockRead::End::kCancelled};
    if (got == 0 && port_.LastReadHungUp()) return {BlockRead::End::kHungUp};
    if (got > 0) lastByteTick_ = platform::TickCount();
    if (got == 0 && SilentTooLong()) return {BlockRead::End::kSilent};
    const bool whole = got == kReplySize && (!checks || HeaderMatches());
    if (whole || !checks || requests > policy_.blockRetries) return {BlockRead::End::kReply, whole};
    ++retries_;
    view_.ProcessMessages();
  }
}

std::string BlockReader::DataHex() const {
  return BytesToHex(std::string_view(reply_.data() + kReplyHeaderSize, kBlockSize));
}

bool BlockReader::HeaderMatches() const {
  return BytesToHex(std::string_view(reply_.data(), kReplyHeaderSize)) == kMemoryReadReplyHeader;
}

bool BlockReader::SilentTooLong() const {
  return policy_.silenceLimitMs != 0 &&
         platform::TickCount() - lastByteTick_ >= policy_.silenceLimitMs;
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
  return total;
}

std::uint32_t BlockReader::BytesAfterLastReply() {
  return DrainWith({.ReadIntervalTimeout = platform::kMaxDword,
                    .ReadTotalTimeoutMultiplier = platform::kMaxDword,
                    .ReadTotalTimeoutConstant = kTrailingWaitMs});
}

bool BlockReader::BytesWaiting() {
  return DrainWith({.ReadIntervalTimeout = platform::kMaxDword}) > 0;
}

bool BlockReader::RepeatsBlock(std::uint32_t address, std::string_view dataHex) {
  port_.PurgePort();
  SendHexFrame(port_, MemoryReadFrame(address));
  const std::uint32_t got = port_.ReadBytes(reply_.data(), kReplySize);
  ++retries_;
  return got == kReplySize && HeaderMatches() && !BytesWaiting() && DataHex() == dataHex;
}
