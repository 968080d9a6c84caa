#pragma once
// What the phone answers to one BFB request frame (type, length, check, payload):
//   02 01 03 14                ping          -> 02 02 00 14 AA
//   02 07 05 02 a0..a3 n0 n1   memory read   -> 02 L C 02 data (L = 1 + n, at most FF;
//                                               C = 02 XOR L; n bytes from address a)
//   01 0A 0B C0 "115200" 0D D2 2B  speed     -> the same frame with CC for C0; then the
//                                               phone listens at that speed; CF for C0
//                                               when the speed is above its maximum
//   05 01 04 14                display type  -> 05 02 07 14 code
//   05 01 04 07                buffer address-> 05 05 00 07 a0 a1 a2 a3 (LSB first)
//   05 01 04 0D / 0E           redirect / restore display -> 05 02 07 0D|0E 00
//   06 .. "at^sqwe=2" CR [LF]  leave         -> no answer; AT mode again
// The speed frame's digits name 9600, 19200, 38400, 57600, 115200, and, as "230000" and
// "460000", 230400 and 460800 (whatever follows the digits is not looked at); a speed up to
// the phone's maximum is acknowledged, a faster one refused. Anything else (other digits, an
// unknown service, a payload too short for its service) gets no answer.

#include <cstdint>
#include <optional>
#include <vector>

#include "phone/bfb_frame_reader.h"
#include "phone/phone_memory.h"

namespace phone {

struct BfbAnswer {
  Bytes reply;           // empty: no answer
  unsigned newBaud = 0;  // not 0: listen at this speed from now on
  bool leave = false;    // back to AT mode
};

struct BfbIdentity {
  std::uint8_t displayType = 0x22;
  std::uint32_t bufferAddress = 0;
  unsigned maxSpeed = 460800;  // the fastest line it takes
};

// The address a memory-read request frame reads from; nullopt for any other frame.
std::optional<std::uint32_t> MemoryReadAddress(const Bytes& frame);

BfbAnswer AnswerBfbFrame(const Bytes& frame, const PhoneMemory& memory,
                         const BfbIdentity& identity);

}  // namespace phone
