#include "screenshot/download_screen.h"

#include <array>
#include <optional>

#include "bfb/hex_frame.h"
#include "front_end/capture_view.h"
#include "front_end/setup_page.h"
#include "platform/comm_timeouts.h"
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

// Counts the bytes that came after the last reply, up to one reply's length. Reads with the
// time-outs "return what is buffered, else the first byte to arrive within kTrailingWaitMs",
// then puts back the time-outs that were in force, so the rest of the capture reads as before.
std::uint32_t BytesAfterLastReply(TCommPort& port) {
  if (!port.IsOpen()) return 0;  // every read has failed and said so already
  const platform::CommTimeouts inForce = port.Timeouts();
  platform::CommTimeouts trailing = inForce;
  trailing.ReadIntervalTimeout = platform::kMaxDword;
  trailing.ReadTotalTimeoutMultiplier = platform::kMaxDword;
  trailing.ReadTotalTimeoutConstant = kTrailingWaitMs;
  if (!port.SetTimeouts(trailing)) return 0;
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

}  // namespace

DownloadResult DownloadScreen(TCommPort& port, const SetupPage& setup, CaptureView& view,
                              Picture& picture, std::uint32_t startAddress, int dumpSize) {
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

  // 64-bit, so that a start near the top of the address space cannot wrap into an endless loop.
  const std::uint64_t end = std::uint64_t{startAddress} + static_cast<std::uint64_t>(dumpSize);
  result.dumpText.reserve((static_cast<std::size_t>(dumpSize) / kBlockSize + 1) * kBlockSize * 2);
  std::array<char, kReplySize> reply{};  // zeroed once; a short reply keeps the older bytes
  for (std::uint64_t a = startAddress; a <= end; a += kBlockSize) {
    SendHexFrame(port, MemoryReadFrame(static_cast<std::uint32_t>(a)));
    if (!result.portError) result.portError = port.LastError();
    const std::uint32_t got = port.ReadBytes(reply.data(), kReplySize);
    if (!result.portError) result.portError = port.LastError();
    ++result.blocks;
    if (view.CancelRequested()) {
      result.end = DownloadResult::End::kCancelled;
      return result;
    }
    if (got == 0 && port.LastReadHungUp()) {
      result.end = DownloadResult::End::kHungUp;
      return result;
    }
    if (got == kReplySize) ++result.fullReplies;
    result.dumpText += BytesToHex(std::string_view(reply.data() + kReplyHeaderSize, kBlockSize));
    paint();
    view.SetProgressPosition(static_cast<int>(a - startAddress));
    view.ProcessMessages();
  }
  result.bytesAfterLastReply = BytesAfterLastReply(port);
  paint();
  view.SetProgressVisible(false);
  return result;
}
