#include "screenshot/download_screen.h"

#include <array>
#include <optional>

#include "bfb/hex_frame.h"
#include "core/front_end.h"
#include "screenshot/memory_read_frame.h"
#include "screenshot/pixel_format.h"
#include "screenshot/screen_painter.h"
#include "serial/tcomm_port.h"

DownloadResult DownloadScreen(TCommPort& port, FrontEnd& ui, Picture& picture,
                              std::uint32_t startAddress, int dumpSize) {
  DownloadResult result;
  if (dumpSize < 0) return result;

  std::optional<ScreenPainter> painter;
  if (const auto format = PixelFormatForDumpSize(static_cast<std::size_t>(dumpSize)))
    painter.emplace(*format);
  result.painted = painter.has_value();
  const auto paint = [&] {
    if (!painter) return;
    painter->Paint(result.dumpText, picture, ui.UseClearDisplay());
    ui.PicturePainted(picture);
  };

  ui.SetProgressVisible(true);
  ui.SetProgressMaximum(dumpSize);

  // 64-bit, so that a start near the top of the address space cannot wrap into an endless loop.
  const std::uint64_t end = std::uint64_t{startAddress} + static_cast<std::uint64_t>(dumpSize);
  result.dumpText.reserve((static_cast<std::size_t>(dumpSize) / kBlockSize + 1) * kBlockSize * 2);
  std::array<char, kReplySize> reply{};  // zeroed once; a short reply keeps the older bytes
  for (std::uint64_t a = startAddress; a <= end; a += kBlockSize) {
    SendHexFrame(port, MemoryReadFrame(static_cast<std::uint32_t>(a)));
    const std::uint32_t got = port.ReadBytes(reply.data(), kReplySize);
    ++result.blocks;
    if (ui.CancelRequested()) {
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
    ui.SetProgressPosition(static_cast<int>(a - startAddress));
    ui.ProcessMessages();
  }
  paint();
  ui.SetProgressVisible(false);
  return result;
}
