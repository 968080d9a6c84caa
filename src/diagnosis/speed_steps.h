#pragma once
// The line speeds of BFB mode tried on this phone and cable, one step a speed that a speed
// frame asks for (115200, then the faster lines): the speed asked for, then a few blocks of
// the display buffer read at it, each once, no block asked again. "460800: 10 of 10 blocks
// whole" says the line holds; fewer whole blocks, or a speed the phone or the cable did not
// take, says which --high-speed to use instead. A faster line that does not hold stands in no
// capture's way (captures go on at 115200 unless asked otherwise), so these steps never make
// a diagnosis fail; the phone ends at the high speed (115200), as after a capture's switch.

#include <cstdint>

class CaptureView;
class SetupPage;
class StepReport;
class TCommPort;

// Blocks of the display buffer read at each speed.
inline constexpr int kSpeedTestBlocks = 10;

// In BFB mode, the memory check passed; `bufferAddress` where the blocks are read (0: the
// steps say so and read nothing). Returns once every speed was tried or the cancel request
// was seen between two speeds.
void RunSpeedSteps(TCommPort& port, const SetupPage& setup, CaptureView& view,
                   std::uint32_t bufferAddress, StepReport& report);
