#pragma once
// The line settings of a serial device (speed, character size, parity, stop bits), their
// text forms on the setup page, and their mapping to termios. Pure: nothing here touches a
// device.

#include <termios.h>

#include <cstdint>
#include <string>

namespace platform {

enum class Parity { kNone, kOdd, kEven, kMark, kSpace };
enum class StopBits { kOne, kOnePointFive, kTwo };

struct LineSettings {
  std::uint32_t baudRate = 9600;
  std::uint8_t dataBits = 8;  // the device sees one byte of the caller's number
  Parity parity = Parity::kNone;
  StopBits stopBits = StopBits::kOne;
  friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// The parity named by a text: its first character, lower-cased, decides ("n"/"k" none,
// "o"/"u" odd, "e"/"g" even, "m" mark, "s"/"l" space); anything else, or "", is none.
Parity ParityFromText(const std::string& text);
// "1" one, "1.5" or "1,5" one and a half, "2" two; compared exactly; anything else is one.
StopBits StopBitsFromText(const std::string& text);

// The termios form of a line setting.
struct TermiosLine {
  tcflag_t cflagSet = 0;          // character size, parity and stop-bit flags to set ...
  tcflag_t cflagMask = 0;         // ... after clearing these
  speed_t standardSpeed = 0;      // a Bxxx constant when the rate is in the termios table
  std::uint32_t customSpeed = 0;  // otherwise the rate itself, set through termios2 (BOTHER)
};

// Maps `settings` to termios flags. False (the device would refuse the setting) for a rate
// of 0, a character size outside 5 to 8, and one and a half stop bits, which POSIX has not.
bool MapLineSettings(const LineSettings& settings, TermiosLine& line);

// The Bxxx constant of a standard rate, or 0 when the rate has none.
speed_t StandardSpeed(std::uint32_t baudRate);

}  // namespace platform
