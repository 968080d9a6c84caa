#pragma once
// CaptureRig: the program's port on the device of a running virtual phone, as a capture uses
// it (PortOnPhone: the exchange time-outs unless told to start with the window's start-up
// set). The close-port click of the front end closes the port, as the window's does. The
// settings file lists the three display types of the phone.

#include <cstdint>
#include <string>
#include <vector>

#include "port_on_phone.h"
#include "scratch_folder.h"
#include "screenshot/picture.h"

namespace capture_testing {

using testing_support::StartTimeouts;

class CaptureRig : public testing_support::PortOnPhone {
 public:
  explicit CaptureRig(phone::PhoneOptions options = {}, std::int32_t baudRate = 57600,
                      StartTimeouts timeouts = StartTimeouts::kExchange);

  // The addresses of the memory-read frames the phone took in, in order, the open check (a
  // read of one byte at address 4) left out. Waits first until the phone has heard the frame
  // `lastFrame` (hex), so that nothing the program wrote before it is still on its way.
  std::vector<std::uint32_t> BlockReads(const std::string& lastFrame) const;
  // The hex text of every memory-read frame the phone took in, the open check left out.
  std::vector<std::string> BlockFrames() const;
  // The speed of every line the phone heard (frames, commands and noise), in order.
  std::vector<unsigned> HeardSpeeds() const;
  // The speed each line the phone took in as `hex` was heard at, in order.
  std::vector<unsigned> SpeedsOf(const std::string& hex) const;
  // The speed each memory-read frame was heard at, in order, the open check left out.
  std::vector<unsigned> BlockReadSpeeds() const;

  // The picture a full decode of the phone's display buffer gives for a download of
  // `dumpSize` bytes, with "Use Clear Display" as given.
  Picture ExpectedPicture(int dumpSize, bool useClearDisplay) const;
  // The phone's display buffer as dump text, its first `dumpSize` bytes.
  std::string ExpectedDumpText(int dumpSize) const;

  testing_support::ScratchFolder folder;
};

// Writes a settings file that maps each colour depth's display type to its colours.
std::string WriteDisplayTypeSettings(const testing_support::ScratchFolder& folder);

}  // namespace capture_testing
