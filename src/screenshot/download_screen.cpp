#include "screenshot/download_screen.h"

#include <algorithm>
#include <optional>

#include "front_end/capture_view.h"
#include "front_end/setup_page.h"
#include "screenshot/block_ahead.h"
#include "screenshot/block_reader.h"
#include "screenshot/color_depth.h"
#include "screenshot/memory_read_frame.h"
#include "screenshot/screen_painter.h"

namespace {

// One download: the blocks from the start address to the end of the dump, in step with their
// replies, as the policy allows.
class Download {
 public:
  Download(TCommPort& port, const SetupPage& setup, CaptureView& view, Picture& picture,
           std::uint32_t startAddress, const ColorDepth* depth, int dumpSize,
           const DownloadPolicy& policy, BlockAhead* ahead = nullptr);

  DownloadResult Run();

 private:
  // Where the download stands between two blocks.
  enum class Step {
    kNextBlock,   // the block at address_ is to be read
    kStartAgain,  // the replies are out of step: from the first block again, on a purged line
    kGoOn,        // out of step, and no new start left: the rest is read as it comes
  };

  bool ReadBlock();
  std::uint32_t BytesAfterLastReply();
  Step CheckLastBlock();
  Step StartAgain();
  bool AfterLastBlock();
  void Paint();

  TCommPort& port_;
  const SetupPage& setup_;
  CaptureView& view_;
  Picture& picture_;
  const std::uint32_t start_;
  const int dumpSize_;
  const DownloadPolicy policy_;
  BlockReader reader_;
  BlockAhead* const ahead_;  // a live view's: the next frame's first block asked for ahead
  std::optional<ScreenPainter> painter_;
  DownloadResult result_;
  // 64-bit, so that a start near the top of the address space cannot wrap into an endless loop.
  std::uint64_t address_;
  std::uint64_t end_;
  std::size_t wholeBytes_ = 0;  // data bytes of the blocks that arrived whole
  int restartsLeft_;
  int trailingChecks_ = 0;
};

Download::Download(TCommPort& port, const SetupPage& setup, CaptureView& view, Picture& picture,
                   std::uint32_t startAddress, const ColorDepth* depth, int dumpSize,
                   const DownloadPolicy& policy, BlockAhead* ahead)
    : port_(port),
      setup_(setup),
      view_(view),
      picture_(picture),
      start_(startAddress),
      dumpSize_(dumpSize),
      policy_(policy),
      reader_(port, view, policy),
      ahead_(ahead),
      address_(startAddress),
      end_(std::uint64_t{startAddress} + static_cast<std::uint64_t>(std::max(dumpSize, 0))),
      restartsLeft_(policy.downloadRestarts) {
  if (depth) {
    painter_.emplace(*depth);
    painter_->SetPaintOver(policy.paintOver);
  }
  result_.painted = painter_.has_value();
  result_.usableAddress = startAddress != 0;
}

void Download::Paint() {
  if (!painter_) return;
  painter_->Paint(result_.dumpText, picture_, setup_.UseClearDisplay());
  view_.PicturePainted(picture_);
}

DownloadResult Download::Run() {
  if (dumpSize_ < 0) return result_;
  port_.ClearLastError();
  view_.SetProgressVisible(true);
  view_.SetProgressMaximum(dumpSize_);
  result_.dumpText.reserve((static_cast<std::size_t>(dumpSize_) / kBlockSize + 1) * kBlockSize * 2);
  const bool checks = policy_.ChecksReplies();
  for (;;) {
    if (address_ > end_) {
      // The picture is shown and the bar hidden before the line is checked after the last
      // reply: that check waits from the reply's last byte, so the front end's time counts in.
      Paint();
      view_.SetProgressVisible(false);
      if (!AfterLastBlock()) break;
      view_.SetProgressVisible(true);  // started again from the first block
    } else if (checks && address_ > start_ && !result_.outOfStep && reader_.BytesWaiting()) {
      CheckLastBlock();
    }
    if (!ReadBlock()) {
      result_.retries = reader_.Retries();
      result_.portError = reader_.FirstPortError();
      return result_;
    }
  }
  result_.retries = reader_.Retries();
  result_.portError = reader_.FirstPortError();
  return result_;
}

// The block at address_, read and kept; false when the download ends there (the block is
// neither added nor painted, and the progress bar stays shown).
bool Download::ReadBlock() {
  ++result_.blocks;
  const std::uint32_t address = static_cast<std::uint32_t>(address_);
  std::string dataHex;
  bool whole = true;
  if (!ahead_ || !ahead_->Take(address, dataHex)) {
    const BlockRead read = reader_.Read(address);
    switch (read.end) {
      case BlockRead::End::kReply:
        break;
      case BlockRead::End::kCancelled:
        result_.end = DownloadResult::End::kCancelled;
        return false;
      case BlockRead::End::kHungUp:
        result_.end = DownloadResult::End::kHungUp;
        return false;
      case BlockRead::End::kSilent:
        result_.end = DownloadResult::End::kSilent;
        return false;
    }
    whole = read.whole;
    dataHex = reader_.DataHex();
  }
  result_.lastBlockTime = std::chrono::steady_clock::now();
  if (whole) {
    ++result_.fullReplies;
    wholeBytes_ += kBlockSize;
  }
  result_.dumpText += dataHex;
  Paint();
  const std::uint64_t position =
      policy_.progressByBytes
          ? std::min<std::uint64_t>(wholeBytes_, static_cast<std::uint64_t>(dumpSize_))
          : address_ - start_;
  view_.SetProgressPosition(static_cast<int>(position));
  // With events handled while the next reply comes, the last block's are handled here.
  if (!policy_.eventsWhileReplyComes || address_ + kBlockSize > end_) view_.ProcessMessages();
  address_ += kBlockSize;
  return true;
}

// What came after the last reply, up to one reply's length. A live view asks for the next
// frame's first block instead of waiting on a quiet line (BlockAhead): when its reply comes
// whole with nothing behind it, nothing came out of step, and the reply is held for the next
// frame; anything else counts as bytes after the last reply. After a stop or a cancel, or
// without a live view, the line is watched for a moment after the last reply.
std::uint32_t Download::BytesAfterLastReply() {
  if (ahead_ == nullptr || !policy_.ChecksReplies() || view_.CancelRequested())
    return reader_.BytesAfterLastReply();
  const BlockReader::AheadRead read = reader_.ReadAhead(static_cast<std::uint32_t>(start_));
  if (read.clean) {
    // After a cancel or a stop no frame follows to take it.
    if (read.end == BlockRead::End::kReply) ahead_->Hold(start_, reader_.DataHex());
    return 0;
  }
  return std::min<std::uint32_t>(read.bytes, kReplySize);
}

// Bytes where none should be: the block read last is asked again on a purged line. The same
// bytes again: its reply was its own (a reply sent twice, a stray byte); the download goes on.
// Other bytes, or none: the replies have been out of step since some earlier block.
Download::Step Download::CheckLastBlock() {
  reader_.RestartSilence();
  const std::size_t blockChars = std::size_t{kBlockSize} * 2;
  const std::string& text = result_.dumpText;
  const std::string_view lastData = text.size() >= blockChars
                                        ? std::string_view(text).substr(text.size() - blockChars)
                                        : std::string_view();
  if (reader_.RepeatsBlock(static_cast<std::uint32_t>(address_ - kBlockSize), lastData))
    return Step::kNextBlock;
  return StartAgain();
}

// The replies out of step: every block since some earlier one may have been read with the
// reply of the block before (a reply names no address), and where that began cannot be known.
// The download starts again from its first block on a purged line, as often as the policy's
// downloadRestarts allow; after that it goes on and is not complete.
Download::Step Download::StartAgain() {
  reader_.RestartSilence();
  if (restartsLeft_ == 0) {
    result_.outOfStep = true;
    return Step::kGoOn;
  }
  --restartsLeft_;
  ++result_.restarts;
  address_ = start_;
  result_.blocks = 0;
  result_.fullReplies = 0;
  wholeBytes_ = 0;
  result_.dumpText.clear();
  return Step::kStartAgain;
}

// After the last block: bytes after its reply put the replies out of step, unless asking the
// last block again shows them to be a copy of its own reply. True when the download starts
// again from its first block; false when it is over.
bool Download::AfterLastBlock() {
  result_.bytesAfterLastReply = BytesAfterLastReply();
  for (;;) {
    if (!policy_.ChecksReplies() || result_.bytesAfterLastReply == 0 || result_.blocks == 0 ||
        result_.outOfStep)
      return false;
    // A copy that keeps coming after the last block's reply is not its own.
    if (++trailingChecks_ > policy_.lastBlockChecks) {
      result_.outOfStep = true;
      return false;
    }
    if (CheckLastBlock() == Step::kStartAgain) return true;
    result_.bytesAfterLastReply = reader_.BytesAfterLastReply();
    if (result_.bytesAfterLastReply == 0 || result_.outOfStep) return false;
    result_.bytesAfterLastReply = reader_.BytesAfterLastReply();
  }
}

}  // namespace

DownloadResult DownloadScreen(TCommPort& port, const SetupPage& setup, CaptureView& view,
                              Picture& picture, std::uint32_t startAddress, const ColorDepth& depth,
                              const DownloadPolicy& policy, BlockAhead* ahead) {
  return Download(port, setup, view, picture, startAddress, &depth, depth.dumpSize, policy, ahead)
      .Run();
}

DownloadResult DownloadMemory(TCommPort& port, const SetupPage& setup, CaptureView& view,
                              Picture& picture, std::uint32_t startAddress, int byteCount,
                              const DownloadPolicy& policy) {
  return Download(port, setup, view, picture, startAddress, nullptr, byteCount, policy).Run();
}
