/*
 * Tries each offered line speed in turn: switch, read a run of display buffer blocks, report how
 * many came whole. The fastest speed that held is carried from one round to the next and worded
 * into the advice for a speed that fails. After the loop, finished or cancelled, the port is
 * brought back to the high speed if it is elsewhere.
 */
#include "diagnosis/speed_steps.h"

#include <string>

#include "bfb/high_speed_switch.h"
#include "bfb/line_speeds.h"
#include "diagnosis/step_report.h"
#include "front_end/capture_view.h"
#include "screenshot/block_reader.h"
#include "screenshot/memory_read_frame.h"
#include "serial/tcomm_port.h"

namespace {

// Each block read once and judged as it came: what the line does at this speed, not what the
// retries of a capture would make of it.
constexpr DownloadPolicy kOneReadABlock{.blockRetries = 0, .lateReplyWaitMs = 0};

// Reads consecutive blocks from `address`. A damaged reply is not counted but reading goes on; a
// missing reply ends the run. Damage in block 2 and silence at block 5 therefore give 3.
int WholeBlocks(TCommPort& port, CaptureView& view, std::uint32_t address) {
  BlockReader reader(port, view, kOneReadABlock);
  int whole = 0;
  for (int block = 0; block < kSpeedTestBlocks; ++block) {
    const BlockRead read = reader.Read(address + static_cast<std::uint32_t>(block) * kBlockSize);
    if (read.end != BlockRead::End::kReply) break;
    if (read.whole) ++whole;
  }
  return whole;
}

// The fastest speed that held so far, for the advice of one that did not.
std::string Advice(std::int32_t fastestHeld) {
  // 0 means no speed has held yet, so there is no slower one to recommend.
  return fastestHeld == 0 ? "check the cable"
                          : "use --high-speed " + std::to_string(fastestHeld) + " or slower";
}

}  // namespace

void RunSpeedSteps(TCommPort& port, const SetupPage& setup, CaptureView& view,
                   std::uint32_t bufferAddress, StepReport& report) {
  if (bufferAddress == 0) {
    report.Add("line speeds", "not tried: the phone gave no display buffer address", true);
    return;
  }
  std::int32_t fastestHeld = 0;
  for (const LineSpeed* speed : OfferedHighSpeeds()) {
    view.ProcessMessages();
    if (view.CancelRequested()) break;
    const std::string name = std::to_string(speed->baud);
    const HighSpeedResult switched = SwitchToHighSpeed(port, setup, view, *speed);
    // The result carries the speed actually reached; any other value than the one asked for means
    // the switch failed. The next speed is still tried.
    if (switched.baudRate != speed->baud) {
      report.Problem(name, "the phone or the cable did not take it", Advice(fastestHeld));
      continue;
    }
    const int whole = WholeBlocks(port, view, bufferAddress);
    const std::string text =
        std::to_string(whole) + " of " + std::to_string(kSpeedTestBlocks) + " blocks whole";
    if (whole == kSpeedTestBlocks) {
      // Overwritten without comparing, so this is the fastest only while the speeds are offered in
      // rising order.
      fastestHeld = speed->baud;
      report.Add(name, text);
    } else {
      report.Problem(name, text, Advice(fastestHeld));
    }
  }
  const LineSpeed& high = LineSpeedOf(LineSpeedRole::kHighSpeed);
  if (port.BaudRate() != high.baud) SwitchToHighSpeed(port, setup, view, high);
}
