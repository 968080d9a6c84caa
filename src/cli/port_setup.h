#pragma once
// The port as the window's start-up hands it over with its default setup page: the chosen
// port and speed, 8 data bits, one stop bit, no parity, and the start-up time-outs. Nothing
// is opened here; the first exchange opens the device.

#include <memory>
#include <string>

#include "cli/command_line.h"
#include "platform/wire_trace.h"

class TCommPort;

inline constexpr int kDataBits = 8;
inline constexpr char kStopBitsText[] = "1";
inline constexpr char kParityText[] = "none";

void ConfigurePort(TCommPort& port, const CliRequest& request);

// The wire trace the request asks for (--trace), handed to `port`; null without --trace, and
// null with `error` set when the file cannot be written.
std::unique_ptr<platform::WireTrace> StartWireTrace(TCommPort& port, const CliRequest& request,
                                                    std::string* error);
