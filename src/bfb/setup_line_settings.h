#pragma once
// Speed changes keep the rest of the line as the user set it on the setup page: the data
// bits, stop bits and parity are read from the setup page at the moment of each change.

#include <cstdint>
#include <string>

class SetupPage;
class TCommPort;

// A number of the setup page (baud rate, data bits) read from its text: the integer the text
// reads as under the settings file's integer rule, `fallback` when it is none (also the empty
// text of a list with nothing selected). The lists offer only decimal numbers; every reader of
// them goes through here, so the start-up, a speed change and the speed restore agree.
std::int32_t SetupPageNumber(const std::string& text, std::int32_t fallback);

// The setup page's data bits as a number, 8 when the text is not a number.
std::int32_t SetupPageDataBits(const SetupPage& setup);

// ApplyLineSettings on the open device with `baudRate` and the setup page's data bits, stop
// bits and parity, in that order. The result is the port's (false when there is no device or
// the device refused; the port shows its own message where it has one).
bool ApplySetupPageLineSettings(TCommPort& port, const SetupPage& setup, std::int32_t baudRate);

// Back from BFB mode: the setup page's baud rate (19200 when its text is no number) with its
// other line settings. The one place that gives the port back its speed in AT mode.
bool RestoreSetupPageSpeed(TCommPort& port, const SetupPage& setup);
