#pragma once
// The port as the window's start-up hands it over with its default setup page: the chosen
// port and speed, 8 data bits, one stop bit, no parity, and the start-up time-outs. Nothing
// is opened here; the first exchange opens the device.

#include "cli/command_line.h"

class TCommPort;

inline constexpr int kDataBits = 8;
inline constexpr char kStopBitsText[] = "1";
inline constexpr char kParityText[] = "none";

void ConfigurePort(TCommPort& port, const CliRequest& request);
