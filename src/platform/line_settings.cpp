/*
 * Turns line settings, from setup text or as values, into the control flags and speed that termios
 * takes. Reading text cannot fail, because unknown words fall back to a default, whereas the
 * mapping refuses what it cannot express. The speed lookup decides which of the two speed fields
 * the mapping fills.
 */
#include "platform/line_settings.h"

#include <array>
#include <utility>

namespace platform {

Parity ParityFromText(const std::string& text) {
  if (text.empty()) return Parity::kNone;
  char first = text[0];
  // Only A to Z are folded, by hand, so the locale has no influence.
  if (first >= 'A' && first <= 'Z') first = static_cast<char>(first - 'A' + 'a');
  switch (first) {
    case 'o':
    case 'u':
      return Parity::kOdd;
    case 'e':
    case 'g':
      return Parity::kEven;
    case 'm':
      return Parity::kMark;
    case 's':
    case 'l':
      return Parity::kSpace;
    default:  // "n", "k" and everything unknown
      return Parity::kNone;
  }
}

StopBits StopBitsFromText(const std::string& text) {
  // Accepted as text, though MapLineSettings later refuses this value.
  if (text == "1.5" || text == "1,5") return StopBits::kOnePointFive;
  if (text == "2") return StopBits::kTwo;
  return StopBits::kOne;
}

speed_t StandardSpeed(std::uint32_t baudRate) {
  static constexpr std::array<std::pair<std::uint32_t, speed_t>, 30> kTable{{
      {50, B50},           {75, B75},           {110, B110},         {134, B134},
      {150, B150},         {200, B200},         {300, B300},         {600, B600},
      {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
      {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
      {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
      {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
      {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
      {3500000, B3500000}, {4000000, B4000000},
  }};
  for (const auto& [rate, constant] : kTable) {
    if (rate == baudRate) return constant;
  }
  // Works as "not found" because the table has no entry for B0, whose value is 0.
  return 0;
}

bool MapLineSettings(const LineSettings& s, TermiosLine& line) {
  // Built in a local and copied out at the end, so a refused setting leaves the caller's `line` as
  // it was.
  TermiosLine out;
  // Covers every flag set below, so old ones cannot linger: going from 7 bits, even parity to 8
  // bits, no parity sets just CS8, and PARENB goes away through this mask alone.
  out.cflagMask = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;

  switch (s.dataBits) {
    case 5:
      out.cflagSet |= CS5;
      break;
    case 6:
      out.cflagSet |= CS6;
      break;
    case 7:
      out.cflagSet |= CS7;
      break;
    case 8:
      out.cflagSet |= CS8;
      break;
    default:
      return false;
  }

  switch (s.parity) {
    case Parity::kNone:
      break;
    case Parity::kOdd:
      out.cflagSet |= PARENB | PARODD;
      break;
    case Parity::kEven:
      out.cflagSet |= PARENB;
      break;
    case Parity::kMark:  // "stick" parity: PARODD selects a parity bit that is always 1
      out.cflagSet |= PARENB | CMSPAR | PARODD;
      break;
    case Parity::kSpace:
      out.cflagSet |= PARENB | CMSPAR;
      break;
  }

  switch (s.stopBits) {
    case StopBits::kOne:
      break;
    case StopBits::kTwo:
      out.cflagSet |= CSTOPB;
      break;
    case StopBits::kOnePointFive:
      return false;
  }

  if (s.baudRate == 0) return false;  // B0 would mean "hang up", not a speed
  out.standardSpeed = StandardSpeed(s.baudRate);
  // Exactly one speed field ends up nonzero: 115200 gives B115200 and no custom speed, while
  // 250000 is not in the table and goes into customSpeed.
  if (out.standardSpeed == 0) out.customSpeed = s.baudRate;

  line = out;
  return true;
}

}  // namespace platform
