#pragma once
// How one download meets trouble on the line: a small value handed to DownloadScreen and to
// the capture workflow, so that every front end runs the same download with its own policy.
//
// Every policy waits for a reply that is late (a phone answers in order, so a read that brought
// nothing is followed by more reads until the reply comes or the line has been quiet for
// lateReplyWaitMs) and for the rest of a reply that is still arriving; neither sends anything,
// so a line whose replies all come whole and in time sees exactly one request per block.
//
// The default is the window's way: a block whose reply is short, has a wrong header or is
// followed by bytes it should not be (out of step) is asked again after a purge, the download
// goes on however long the line is silent, the progress bar follows the block's address.
// kLineTroublePolicy is the command line's: the same, but a line that gives no byte for a
// second in a row ends the download, and progress follows the bytes that arrived.

#include <cstdint>

struct DownloadPolicy {
  // Whether replies are checked: a reply is whole only with all its bytes and the memory-read
  // header, the input is purged before every request, and bytes waiting before a request or
  // after the last reply are looked into. false: replies are taken as they come, nothing is
  // asked again for a bad one, and the three bounds below do not count.
  bool checkReplies = true;
  // The bounds of a download that checks replies, each on its own kind of trouble:
  //   blockRetries      how often one block is asked again after a reply that was short or had
  //                     a wrong header (a reply that stayed away for the whole lateReplyWaitMs
  //                     is asked for once more besides, checked or not);
  //   downloadRestarts  how often the whole download starts again from its first block when
  //                     bytes waiting before a request show that the replies came out of step;
  //   lastBlockChecks   how often the last block is asked again because bytes followed its
  //                     reply (a copy of that reply, or the sign of replies out of step).
  // When a bound is used up the download goes on (or ends) not complete.
  int blockRetries = 3;
  int downloadRestarts = 3;
  int lastBlockChecks = 3;
  // Milliseconds of a quiet line for which a read that brought nothing keeps waiting for its
  // reply before the block is asked again. 0: not at all.
  std::uint32_t lateReplyWaitMs = 1000;
  // Milliseconds with no byte from the line after which the download ends as silent. 0: never.
  std::uint32_t silenceLimitMs = 0;
  // The progress position counts the data bytes of the blocks that arrived whole, instead of
  // following the address of the block last read.
  bool progressByBytes = false;
  // Each block is painted over the picture there (ScreenPainter::SetPaintOver): the live
  // view's frames, each over the one before.
  bool paintOver = false;
  // Events are handled once a block while its reply comes over the line, right after the
  // request, instead of after the reply was read (and after the last block, as before): the
  // live view's frames, whose repaints and event handling would otherwise add to the line's
  // time. A cancel or stop seen there ends the download once the block under way was read.
  bool eventsWhileReplyComes = false;

  bool ChecksReplies() const { return checkReplies; }
};

// A second of silence ends it, progress by bytes received.
inline constexpr DownloadPolicy kLineTroublePolicy{.silenceLimitMs = 1000, .progressByBytes = true};
