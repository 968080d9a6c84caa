#pragma once
// BlockReader: a download's exchanges with the phone, one block of the display buffer at a
// time. It owns what is said on the line: the purge before a request (when the policy checks
// replies), the memory-read request, the read of its reply, the reply's header, the requests
// that ask a block again, and the silence limit. What a block means for the dump (kept,
// painted, the download started again) is DownloadScreen's.
//
// Every read runs under the port's time-outs in force (100 ms for a block in BFB mode); the
// checks of the line after the last reply and before a request put their own time-outs in
// place for a moment and the ones in force back. The reply buffer is zeroed once: a short
// reply leaves past its end what the reply before put there.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screenshot/download_policy.h"
#include "screenshot/memory_read_frame.h"
#include "serial/tcomm_port.h"

class CaptureView;

// How a block's reading ended.
struct BlockRead {
  enum class End {
    kReply,      // a reply was read and is to be kept (whole or not)
    kCancelled,  // the cancel request was seen after a read
    kHungUp,     // a read found the device gone
    kSilent,     // the line gave no byte for the policy's silence limit
  };
  End end = End::kReply;
  bool whole = false;  // all 35 bytes, and with a policy that checks replies the right header
};

class BlockReader {
 public:
  BlockReader(TCommPort& port, CaptureView& view, const DownloadPolicy& policy);

  // Requests the block at `address` and reads its reply, waiting for one that is late (up to the
  // policy's lateReplyWaitMs of a quiet line) and for the rest of one still arriving. A reply
  // that stayed away for the whole wait is asked for once more under any policy, with the
  // wait again; a request on a line that was already quiet for the wait is not repeated. A
  // policy that checks replies purges the line before every request and asks a block whose
  // reply is short or has a wrong header again, up to blockRetries times, handling events once
  // after each such request; then the reply is kept as it came. The cancel request and a
  // hang-up are tested right after every read; a reply that never came ends the download as
  // silent when the line has been quiet for the policy's silence limit.
  BlockRead Read(std::uint32_t address);

  // How a read ahead (ReadAhead) ended.
  struct AheadRead {
    BlockRead::End end = BlockRead::End::kReply;  // kCancelled: seen after the reply's read
    bool clean = false;                           // a whole reply came, and no byte waits behind it
    std::uint32_t bytes = 0;  // the bytes that came, those waiting behind the reply included
  };

  // Requests the block at `address` on the line as it is (no purge: what came before stays to
  // be seen) and reads one reply, waiting for a late one as Read does but never asking again;
  // clean when nothing else came from the last reply before it until 5 ms after that reply
  // (as BytesAfterLastReply watches), its own reply aside. Nothing is requested when bytes
  // wait already. With the policy's eventsWhileReplyComes, events are handled while the reply
  // comes.
  AheadRead ReadAhead(std::uint32_t address);

  // The data bytes of the reply read last, as dump text (62 upper-case hex digits).
  std::string DataHex() const;

  // Whether bytes wait on the line right now, where none should: replies out of step with
  // their requests. Takes them.
  bool BytesWaiting();

  // The bytes that came after the last reply, up to one reply's length: what is buffered, else
  // the first byte to arrive within 5 ms of the last byte read. Takes them.
  std::uint32_t BytesAfterLastReply();

  // Asks the block at `address` again on a purged line: true when its reply is whole, nothing
  // follows it, and its data is `dataHex` (the same reply as before: it was its own). Counts as
  // a retry.
  bool RepeatsBlock(std::uint32_t address, std::string_view dataHex);

  // The silence limit counted from now (the line was busy with a check or a new start).
  void RestartSilence();

  std::size_t Retries() const { return retries_; }
  // The port's first failure in a request or a read of Read, none when it has not failed.
  const PortError& FirstPortError() const { return portError_; }

 private:
  // How the reading of one request's reply ended.
  struct ReplyRead {
    BlockRead::End end = BlockRead::End::kReply;
    std::uint32_t bytes = 0;
    bool waited = false;  // nothing came, and the line stayed quiet for the whole wait
  };

  void Request(std::uint32_t address);
  ReplyRead ReadReply();
  BlockRead::End AwaitLateReply(ReplyRead& read);
  std::uint32_t ReadMore(std::uint32_t have);
  bool HeaderMatches() const;
  bool QuietFor(std::uint32_t ms) const;
  bool SilentTooLong() const;
  std::uint32_t DrainWith(const platform::CommTimeouts& timeouts);
  std::uint32_t BytesWithin(std::chrono::steady_clock::time_point replyEnd);

  TCommPort& port_;
  CaptureView& view_;
  const DownloadPolicy policy_;
  std::array<char, kReplySize> reply_{};
  std::uint32_t lastByteTick_;                          // for the silence limit and the wait
  std::chrono::steady_clock::time_point lastByteTime_;  // for the check after the last reply
  std::size_t retries_ = 0;
  PortError portError_;
};
