#pragma once
// DownloadScreen: reads the phone's display buffer in blocks of 31 bytes over the BFB link and
// paints the picture while it arrives. The phone must be in BFB mode with memory reads open.
//
// Per block n (address a = start + 31 n, for as long as a <= start + dumpSize, so the last
// block runs past the end of the dump):
//   - one memory-read frame (MemoryReadFrame(a)) with SendHexFrame, whose outcome is not looked
//     at, and one ReadBytes of up to 35 bytes under the port's time-outs in force;
//   - the cancel request is tested right after the read: when set, the download ends at once,
//     the block just read is neither added nor painted and the progress bar stays shown;
//   - the same when that read found the device gone (hang-up): the port has shown its message
//     once, and the download ends as a cancel does instead of failing block after block;
//   - reply bytes 4..34 are appended to the dump text as upper-case hex, whatever the reply's
//     first four bytes hold; a reply shorter than 35 bytes leaves in the buffer what the
//     previous block put there (zero bytes before the first block);
//   - the dump text so far is painted, reading "Use Clear Display" afresh, and the front end
//     is told (PicturePainted); the progress position becomes a - start (with the policy's
//     progressByBytes: the data bytes of the blocks that arrived whole); events are handled
//     once.
// After the last block the whole dump text is painted once more and the progress bar hidden;
// then bytes that came after the last reply are counted (up to 35): a reply sent twice, or a
// stray byte, puts every later reply out of step with its request, so the blocks hold other
// bytes although each read was full. The check waits until 5 ms after the last reply's last
// byte for a first byte, with the port's time-outs put back afterwards; it takes nothing that
// LeaveBfbMode would not purge anyway. A live view's frame asks for the next frame's first
// block instead (BlockAhead), whose reply must then be all that comes in that time.
//
// The dump is the colour depth's (ColorDepth::dumpSize bytes), painted by the depth's decoder;
// the progress bar is shown with the dump size as its maximum before the first request. The
// painting is incremental (ScreenPainter): after every block the picture is exactly what a
// full decode of the text so far leaves; the first pass repaints it whole. DownloadMemory
// reads a count of bytes in the same way and paints nothing; a negative count sends nothing.
//
// Every read of a reply waits for one that is late (a phone answers in order) while the line
// has been quiet for less than the policy's lateReplyWaitMs, and reads on while the bytes of a
// reply keep coming; a reply that stayed away for the whole wait is asked for once more on a
// purged line. None of it sends a byte: when every reply comes whole within its read, the
// requests and their pauses are the ones above.
//
// A policy that checks replies (DownloadPolicy::checkReplies, the default) purges the input
// before every request and takes a reply as whole only with all 35 bytes and the memory-read
// reply header; a block whose reply is not whole is asked again, up to blockRetries times, and
// then kept as it came (not whole). Bytes waiting before a request (or after the last reply)
// show that the replies came out of step with the requests at some earlier block, which a
// reply does not name: the download starts again from the first block on a purged line, up to
// downloadRestarts times; after that it goes on, out of step and not complete. With a silence
// limit, a request whose reply brought nothing on a line already quiet for that long ends the
// download (kSilent), the progress bar left shown. Events are also handled once after each
// request that is to be asked again, and between the reads of a wait.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "screenshot/download_policy.h"
#include "serial/tcomm_port.h"

class BlockAhead;
struct ColorDepth;
class CaptureView;
class Picture;
class SetupPage;

struct DownloadResult {
  enum class End {
    kDone,       // every block was requested and read
    kCancelled,  // the cancel request was seen after a read
    kHungUp,     // a read found the device gone
    kSilent,     // the line gave no byte for the policy's silence limit
  };
  End end = End::kDone;
  std::size_t blocks = 0;               // blocks requested (a block asked again counts once)
  std::size_t fullReplies = 0;          // blocks whose reply had all 35 bytes (and, when the policy
                                        // checks replies, the right header and nothing after it)
  std::size_t retries = 0;              // requests that asked a block again
  std::size_t restarts = 0;             // times the download started again, the replies out of step
  bool outOfStep = false;               // out of step after the last restart the policy allows
  bool painted = false;                 // a colour depth was downloaded: the picture was painted
  std::size_t bytesAfterLastReply = 0;  // replies out of step with their requests
  bool usableAddress = true;            // false for the start address 0: the address query failed
  std::string dumpText;                 // the bytes received, as dump text
  // When the reply of the last block kept arrived (monotonic); for a live view's frame times.
  std::chrono::steady_clock::time_point lastBlockTime{};
  PortError portError;  // the port's first failure in the download, if any

  // The whole dump arrived, each block in step with its request, from a usable address, and
  // is in the picture.
  bool Complete() const {
    return end == End::kDone && painted && fullReplies == blocks && bytesAfterLastReply == 0 &&
           usableAddress && !outOfStep;
  }
};

// With `ahead` (a live view's frames), the check after the last reply asks for the first block
// of the next download instead (BlockAhead), and a reply held there is this download's first.
DownloadResult DownloadScreen(TCommPort& port, const SetupPage& setup, CaptureView& view,
                              Picture& picture, std::uint32_t startAddress, const ColorDepth& depth,
                              const DownloadPolicy& policy = {}, BlockAhead* ahead = nullptr);

// `byteCount` bytes from `startAddress`, block by block as above, with no picture: the
// result's painted is false and `picture` is left as it is.
DownloadResult DownloadMemory(TCommPort& port, const SetupPage& setup, CaptureView& view,
                              Picture& picture, std::uint32_t startAddress, int byteCount,
                              const DownloadPolicy& policy = {});
