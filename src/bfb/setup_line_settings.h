#pragma once
// Speed changes keep the rest of the line as the user set it on the setup page: the data
// bits, stop bits and parity are read from the setup page at the moment of each change.

#include <cstdint>

class SetupPage;
class TCommPort;

// The setup page's data bits as a number: the integer its text reads as, 8 when the text is
// not a number.
std::int32_t SetupPageDataBits(const SetupPage& setup);

// ApplyLineSettings on the open device with `baudRate` and the setup page's data bits, stop
// bits and parity, in that order. The result is the port's (false when there is no device or
// the device refused; the port shows its own message where it has one).
bool ApplySetupPageLineSettings(TCommPort& port, const SetupPage& setup, std::int32_t baudRate);
