/*
 * Answers one BFB request at a time and keeps no state between requests: the frame's type picks a
 * service, its first payload byte a command, and Frame puts the three-byte header before the
 * reply. A speed change and the return to AT mode are not carried out here but handed back in the
 * BfbAnswer for the caller to act on. A request that no branch takes leaves that answer at its
 * defaults, which means silence.
 */
#include "phone/bfb_answers.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace phone {
namespace {

constexpr std::uint8_t kTypeSpeed = 0x01;
constexpr std::uint8_t kTypeMemory = 0x02;
constexpr std::uint8_t kTypeDisplay = 0x05;
constexpr std::uint8_t kTypeAtCommand = 0x06;

constexpr std::uint8_t kPing = 0x14;
constexpr std::uint8_t kPingAnswer = 0xAA;
constexpr std::uint8_t kReadMemory = 0x02;
constexpr std::uint8_t kSpeedRequest = 0xC0;
constexpr std::uint8_t kSpeedAcknowledged = 0xCC;
constexpr std::uint8_t kSpeedRefused = 0xCF;
constexpr std::uint8_t kDisplayType = 0x14;
constexpr std::uint8_t kBufferAddress = 0x07;
constexpr std::uint8_t kRedirectDisplay = 0x0D;
constexpr std::uint8_t kRestoreDisplay = 0x0E;
constexpr char kLeaveCommand[] = "AT^SQWE=2";

Bytes Frame(std::uint8_t type, const Bytes& payload) {
  // The length byte stops at FF, but the payload is copied whole: 300 bytes of payload give a
  // 303-byte frame whose header says FF.
  const auto length = static_cast<std::uint8_t>(std::min<std::size_t>(payload.size(), 0xFF));
  // Sized once and filled: GCC 12 at -O3 takes an insert behind a three-byte initialiser list
  // for a write past its end (-Warray-bounds).
  Bytes frame(3 + payload.size());
  frame[0] = type;
  frame[1] = length;
  frame[2] = static_cast<std::uint8_t>(type ^ length);
  std::copy(payload.begin(), payload.end(), frame.begin() + 3);
  return frame;
}

unsigned RequestedSpeed(const Bytes& payload) {
  // C0, then the speed in ASCII digits; the faster lines are named in round figures.
  unsigned digits = 0;
  for (std::size_t i = 1; i < payload.size() && std::isdigit(payload[i]); ++i) {
    // Checked before the multiplication, so a long run of digits cannot overflow: the largest
    // value let through, 10000000, becomes at most 100000009.
    if (digits > 10000000) return 0;
    digits = digits * 10 + (payload[i] - '0');
  }
  switch (digits) {
    case 9600:
    case 19200:
    case 38400:
    case 57600:
    case 115200:
      return digits;
    case 230000:
      return 230400;
    case 460000:
      return 460800;
    default:
      return 0;
  }
}

bool IsLeaveCommand(const Bytes& payload) {
  std::string text;
  // CR and LF are dropped wherever they stand and letters raised to capitals, so "at^sqwe=2" CR LF
  // matches.
  for (std::uint8_t b : payload)
    if (b != '\r' && b != '\n') text += static_cast<char>(std::toupper(b));
  return text == kLeaveCommand;
}

}  // namespace

std::optional<std::uint32_t> MemoryReadAddress(const Bytes& frame) {
  // The seven payload bytes are the command, four of address and two of count, so a match also
  // lets AnswerBfbFrame read payload[5] and payload[6]. Address bytes 00 10 A0 00 give 0x00A01000.
  if (frame.size() < 3 + 7 || frame[0] != kTypeMemory || frame[3] != kReadMemory)
    return std::nullopt;
  return frame[4] | (frame[5] << 8) | (frame[6] << 16) |
         (static_cast<std::uint32_t>(frame[7]) << 24);
}

BfbAnswer AnswerBfbFrame(const Bytes& frame, const PhoneMemory& memory,
                         const BfbIdentity& identity) {
  BfbAnswer answer;
  if (frame.size() < 4) return answer;
  const std::uint8_t type = frame[0];
  const Bytes payload(frame.begin() + 3, frame.end());
  const std::uint8_t command = payload[0];

  switch (type) {
    case kTypeMemory:
      if (command == kPing) {
        answer.reply = Frame(kTypeMemory, {kPing, kPingAnswer});
      } else if (const auto address = MemoryReadAddress(frame)) {
        // Low byte first: 2C 01 asks for 300 bytes.
        const std::size_t count = payload[5] | (payload[6] << 8);
        Bytes data{kReadMemory};
        const Bytes read = memory.Read(*address, count);
        data.insert(data.end(), read.begin(), read.end());
        answer.reply = Frame(kTypeMemory, data);
      }
      break;
    case kTypeSpeed:
      if (command == kSpeedRequest) {
        const unsigned speed = RequestedSpeed(payload);
        if (speed != 0) {
          // The check byte covers only type and length, so swapping the command byte keeps the
          // copied frame valid. The digits go back as sent: an accepted 230000 is echoed while
          // newBaud becomes 230400.
          answer.reply = frame;
          answer.reply[3] = speed <= identity.maxSpeed ? kSpeedAcknowledged : kSpeedRefused;
          if (speed <= identity.maxSpeed) answer.newBaud = speed;
        }
      }
      break;
    case kTypeDisplay:
      if (command == kDisplayType) {
        answer.reply = Frame(kTypeDisplay, {kDisplayType, identity.displayType});
      } else if (command == kBufferAddress) {
        const std::uint32_t a = identity.bufferAddress;
        answer.reply =
            Frame(kTypeDisplay,
                  {kBufferAddress, static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(a >> 8),
                   static_cast<std::uint8_t>(a >> 16), static_cast<std::uint8_t>(a >> 24)});
      } else if (command == kRedirectDisplay || command == kRestoreDisplay) {
        answer.reply = Frame(kTypeDisplay, {command, 0x00});
      }
      break;
    case kTypeAtCommand:
      answer.leave = IsLeaveCommand(payload);
      break;
    default:
      break;
  }
  return answer;
}

}  // namespace phone
