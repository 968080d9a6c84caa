#pragma once
// How one download meets trouble on the line: a small value handed to DownloadScreen and to
// the capture workflow, so that every front end runs the same download with its own policy.
//
// The default is the window's way: no retry, a block whose reply is short, late or missing is
// kept as it came and the download goes on, the progress bar follows the block's address.
// kLineTroublePolicy is the command line's: a block whose reply is short, late, has a wrong
// header or is followed by bytes it should not be (out of step) is asked again after a purge;
// a line that gives no byte for a second in a row ends the download; progress follows the
// bytes that arrived.

#include <cstdint>

struct DownloadPolicy {
  // How often one block is asked again after a reply that was short, late, out of step or
  // had a wrong header. 0: never, and replies are neither checked nor purged between blocks.
  int blockRetries = 0;
  // Milliseconds with no byte from the line after which the download ends as silent. 0: never.
  std::uint32_t silenceLimitMs = 0;
  // The progress position counts the data bytes of the blocks that arrived whole, instead of
  // following the address of the block last read.
  bool progressByBytes = false;
  // Each block is painted over the picture there (ScreenPainter::SetPaintOver): the live
  // view's frames, each over the one before.
  bool paintOver = false;

  bool ChecksReplies() const { return blockRetries > 0; }
};

// Up to 3 retries per block, a second of silence ends it, progress by bytes received.
inline constexpr DownloadPolicy kLineTroublePolicy{
    .blockRetries = 3, .silenceLimitMs = 1000, .progressByBytes = true};
