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
#include "screenshot/pixel_format.h"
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

// The block accepted last, so that the check before the next request can ask it again.
struct AcceptedBlock {
  std::size_t textStart = 0;  // where its bytes begin in the dump text
  int requests = 0;           // requests it took
  bool whole = false;
};

}  // namespace

DownloadResult DownloadScreen(TCommPort& port, const SetupPage& setup, CaptureView& view,
                              Picture& picture, std::uint32_t startAddress, int dumpSize,
                              const DownloadPolicy& policy) {
  DownloadResult result;
  if (dumpSize < 0) return result;

  std::optional<ScreenPainter> painter;
  if (const auto format = PixelFormatForDumpSize(static_cast<std::size_t>(dumpSize)))
    painter.emplace(*format);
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
  AcceptedBlock last;
  // Takes the block accepted last back: it is asked again next when it has a retry left.
  const auto putInDoubt = [&](std::uint64_t& a, int& requests) {
    if (last.whole) {
      --result.fullReplies;
      wholeBytes -= kBlockSize;
      last.whole = false;
    }
    if (last.requests > policy.blockRetries) return;  // no retry left: it stays not whole
    a -= kBlockSize;
    requests = last.requests;
    ++result.retries;
    result.dumpText.resize(last.textStart);
  };

  // 64-bit, so that a start near the top of the address space cannot wrap into an endless loop.
  const std::uint64_t end = std::uint64_t{startAddress} + static_cast<std::uint64_t>(dumpSize);
  result.dumpText.reserve((static_cast<std::size_t>(dumpSize) / kBlockSize + 1) * kBlockSize * 2);
  std::array<char, kReplySize> reply{};  // zeroed once; a short reply keeps the older bytes
  int requests = 0;                      // of the block at `a`
  for (std::uint64_t a = startAddress;;) {
    if (a > end) {
      result.bytesAfterLastReply = BytesAfterLastReply(port);
      if (!checks || result.bytesAfterLastReply == 0 || result.blocks == 0) break;
      // The last reply was followed by more: it may have been an older one.
      lastByteTick = platform::TickCount();
      putInDoubt(a, requests);
      if (a > end) break;
    } else if (checks && requests == 0 && a > startAddress && BytesWaiting(port) > 0) {
      // Bytes after the reply of the block before: that reply may have been an older one.
      lastByteTick = platform::TickCount();
      putInDoubt(a, requests);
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
    last = {result.dumpText.size(), requests, whole};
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
