/*
 * Times a fixed list of memory-read requests, sent frame after frame, each waiting for its reply.
 * The list is built before the first clock reading, so that making the strings stays out of the
 * figures.
 */
#include "bare_read_loop.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bfb/bfb_mode.h"
#include "bfb/display_services.h"
#include "bfb/hex_frame.h"
#include "bfb/setup_line_settings.h"
#include "screenshot/memory_read_frame.h"
#include "serial/tcomm_port.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

BareFigures BareFramePeriod(TCommPort& port, BenchFrontEnd& ui, int dumpSize, int frames) {
  BareFigures figures;
  if (!EnterBfbMode(port, ui.setup, ui) || !SwitchToHighSpeed(port, ui.setup, ui)) return figures;
  const std::uint32_t start = QueryDisplayBufferAddress(port);
  std::vector<std::string> requests;
  // 1040 bytes give 34 requests; the last starts at offset 1023 and reaches past the dump's end.
  for (int n = 0; n < Blocks(dumpSize); ++n) requests.push_back(MemoryReadFrame(start + 31u * n));
  char reply[kReplySize];
  std::vector<double> periods;
  for (int frame = 0; frame < frames; ++frame) {
    const Clock::time_point begin = Clock::now();
    Clock::time_point blockStart = begin;
    for (const std::string& request : requests) {
      SendHexFrame(port, request);
      // A short read is only counted: nothing is sent again, and its time stays in the frame's
      // period.
      figures.missedReplies += port.ReadBytes(reply, kReplySize) == kReplySize ? 0 : 1;
      const Clock::time_point blockEnd = Clock::now();
      figures.slowestBlock = std::max(figures.slowestBlock, Seconds(blockEnd - blockStart));
      blockStart = blockEnd;
    }
    periods.push_back(Seconds(Clock::now() - begin));
  }
  LeaveBfbMode(port);
  ApplySetupPageLineSettings(port, ui.setup, 19200);
  port.ClosePort();
  std::sort(periods.begin(), periods.end());
  // With an even count this takes the upper middle: of 4 periods, the third shortest.
  figures.period = periods.empty() ? 0 : periods[periods.size() / 2];
  return figures;
}
