#include "screenshot/download_screen.h"

#include <array>
#include <optional>

#include "bfb/bfb_frames.h"
#include "bfb/hex_frame.h"
#include "front_end/capture_view.h"
#include "front_end/setup_page.h"
#include "platform/comm_timeouts.h"
#include "platform/ticks.h"
#include "screenshot/memory_read_frame.h"
#include "screenshot/screen_painter.h"
#include "serial/tcomm_port.h"

namespace {

// How long the check after the last block waits for a first byte when none is there. Bytes
// that follow a reply back to back (a reply sent twice, a stray byte) arrive within a byte time
// (87 us at 115200 baud); the rest is room for the scheduler. Well below a block's 100 ms read,
// which would hold the front end that long without an event pump.
constexpr std::uint32_t kTrailingWaitMs = 5;

// Reads what the line holds under `timeouts` until a read brings nothing (at most one reply's
// length), then puts back the time-outs that were in force, so the rest of the capture reads
// as before. Returns the count of bytes read.
std::uint32_t DrainWith(TCommPort& port, const platform::CommTimeouts& timeouts) {
  if (!port.IsOpen()) return 0;  // every read has failed and said so already
  const platform::CommTimeouts inForce = port.Timeouts();
  if (!port.SetTimeouts(timeouts)) return 0;
  std::array<char, kReplySize> rest{};
  std::uint32_t total = 0;
  while (total < kReplySize) {
    const std::uint32_t got = port.ReadBytes(rest.data(), kReplySize - total);
    if (got == 0) break;
    total += got;
  }
  port.SetTimeouts(inForce);
  return total;
}

// Counts the bytes that came after the last reply, up to one reply's length: what is
// buffered, else the first byte to arrive within kTrailingWaitMs.
std::uint32_t BytesAfterLastReply(TCommPort& port) {
  return DrainWith(port, {.ReadIntervalTimeout = platform::kMaxDword,
                          .ReadTotalTimeoutMultiplier = platform::kMaxDword,
                          .ReadTotalTimeoutConstant = kTrailingWaitMs});
}

// What the line holds right now, without waiting.
std::uint32_t BytesWaiting(TCommPort& port) {
  return DrainWith(port, {.ReadIntervalTimeout = platform::kMaxDword});
}

bool HeaderMatches(const std::array<char, kReplySize>& reply) {
  return BytesToHex(std::string_view(reply.data(), kReplyHeaderSize)) == kMemoryReadReplyHeader;
}

// `dumpSize` bytes from `startAddress`, painted in `depth` when there is one.
DownloadResult Download(TCommPort& port, const SetupPage& setup, CaptureView& view,
                        Picture& picture, std::uint32_t startAddress, const ColorDepth* depth,
                        int dumpSize, const DownloadPolicy& policy) {
  DownloadResult result;
  if (dumpSize < 0) return result;

  std::optional<ScreenPainter> painter;
  if (depth) painter.emplace(*depth);
  if (painter) painter->SetPaintOver(policy.paintOver);
  result.painted = painter.has_value();
  result.usableAddress = startAddress != 0;
  const auto paint = [&] {
    if (!painter) return;
    painter->Paint(result.dumpText, picture, setup.UseClearDisplay());
    view.PicturePainted(picture);
  };

  port.ClearLastError();
  view.SetProgressVisible(true);
  view.SetProgressMaximum(dumpSize);

  const bool checks = policy.ChecksReplies();
  const auto silentTooLong = [&](std::uint32_t lastByteTick) {
    return policy.silenceLimitMs != 0 &&
           platform::TickCount() - lastByteTick >= policy.silenceLimitMs;
  };
  std::uint32_t lastByteTick = platform::TickCount();
  std::size_t wholeBytes = 0;  // data bytes of the blocks that arrived whole
  int restartsLeft = policy.blockRetries;
  // The replies out of step: every block since some earlier one may have been read with the
  // reply of the block before (a reply names no address), and where that began cannot be
  // known. The download starts again from its first block on a purged line, as often as a
  // block may be asked again; after that it goes on and is not complete.
  const auto startAgain = [&](std::uint64_t& a, int& requests) {
    lastByteTick = platform::TickCount();
    if (restartsLeft == 0) {
      result.outOfStep = true;
      return;
    }
    --restartsLeft;
    ++result.restarts;
    a = startAddress;
    requests = 0;
    result.blocks = 0;
    result.fullReplies = 0;
    wholeBytes = 0;
    result.dumpText.clear();
  };

  // Bytes where none should be: the block read last is asked again on a purged line. The same
  // bytes again: its reply was its own (a reply sent twice, a stray byte); the download goes
  // on. Other bytes, or none: the replies have been out of step since some earlier block.
  const auto checkLastBlock = [&](std::uint64_t& a, int& requests,
                                  std::array<char, kReplySize>& buffer) {
    lastByteTick = platform::TickCount();
    const std::uint64_t lastBlock = a - kBlockSize;
    port.PurgePort();
    SendHexFrame(port, MemoryReadFrame(static_cast<std::uint32_t>(lastBlock)));
    const std::uint32_t got = port.ReadBytes(buffer.data(), kReplySize);
    ++result.retries;
    const bool same =
        got == kReplySize && HeaderMatches(buffer) && BytesWaiting(port) == 0 &&
        result.dumpText.size() >= kBlockSize * 2 &&
        result.dumpText.compare(
            result.dumpText.size() - kBlockSize * 2, kBlockSize * 2,
            BytesToHex(std::string_view(buffer.data() + kReplyHeaderSize, kBlockSize))) == 0;
    if (!same) startAgain(a, requests);
  };

  // 64-bit, so that a start near the top of the address space cannot wrap into an endless loop.
  const std::uint64_t end = std::uint64_t{startAddress} + static_cast<std::uint64_t>(dumpSize);
  result.dumpText.reserve((static_cast<std::size_t>(dumpSize) / kBlockSize + 1) * kBlockSize * 2);
  std::array<char, kReplySize> reply{};  // zeroed once; a short reply keeps the older bytes
  int requests = 0;                      // of the block at `a`
  int trailingChecks = 0;
  for (std::uint64_t a = startAddress;;) {
    if (a > end) {
      result.bytesAfterLastReply = BytesAfterLastReply(port);
      if (!checks || result.bytesAfterLastReply == 0 || result.blocks == 0 || result.outOfStep)
        break;
      // A copy that keeps coming after the last block's reply is not its own.
      if (++trailingChecks > policy.blockRetries) {
        result.outOfStep = true;
        break;
      }
      checkLastBlock(a, requests, reply);
      if (a > end) {
        result.bytesAfterLastReply = BytesAfterLastReply(port);
        if (result.bytesAfterLastReply == 0 || result.outOfStep) break;
        continue;
      }
    } else if (checks && requests == 0 && a > startAddress && !result.outOfStep &&
               BytesWaiting(port) > 0) {
      checkLastBlock(a, requests, reply);
    }
    if (checks) port.PurgePort();

    SendHexFrame(port, MemoryReadFrame(static_cast<std::uint32_t>(a)));
    if (!result.portError) result.portError = port.LastError();
    const std::uint32_t got = port.ReadBytes(reply.data(), kReplySize);
    if (!result.portError) result.portError = port.LastError();
    if (requests == 0) ++result.blocks;
    ++requests;
    if (view.CancelRequested()) {
      result.end = DownloadResult::End::kCancelled;
      return result;
    }
    if (got == 0 && port.LastReadHungUp()) {
      result.end = DownloadResult::End::kHungUp;
      return result;
    }
    if (got > 0) lastByteTick = platform::TickCount();
    if (got == 0 && silentTooLong(lastByteTick)) {
      result.end = DownloadResult::End::kSilent;
      return result;
    }
    const bool whole = got == kReplySize && (!checks || HeaderMatches(reply));
    if (checks && !whole && requests <= policy.blockRetries) {
      ++result.retries;
      view.ProcessMessages();
      continue;
    }
    if (whole) {
      ++result.fullReplies;
      wholeBytes += kBlockSize;
    }
    result.dumpText += BytesToHex(std::string_view(reply.data() + kReplyHeaderSize, kBlockSize));
    paint();
    const std::uint64_t position =
        policy.progressByBytes
            ? std::min<std::uint64_t>(wholeBytes, static_cast<std::uint64_t>(dumpSize))
            : a - startAddress;
    view.SetProgressPosition(static_cast<int>(position));
    view.ProcessMessages();
    a += kBlockSize;
    requests = 0;
  }
  paint();
  view.SetProgressVisible(false);
  return result;
}

}  // namespace

DownloadResult DownloadScreen(TCommPort& port, const SetupPage& setup, CaptureView& view,
                              Picture& picture, std::uint32_t startAddress, const ColorDepth& depth,
                              const DownloadPolicy& policy) {
  return Download(port, setup, view, picture, startAddress, &depth, depth.dumpSize, policy);
}

DownloadResult DownloadMemory(TCommPort& port, const SetupPage& setup, CaptureView& view,
                              Picture& picture, std::uint32_t startAddress, int byteCount,
                              const DownloadPolicy& policy) {
  return Download(port, setup, view, picture, startAddress, nullptr, byteCount, policy);
}
