#pragma once
// The port as the window's start-up hands it over with its default setup page: the chosen
// port and speed, 8 data bits, one stop bit, no parity, and the start-up time-outs.

#include <memory>
#include <string>

#include "cli/command_line.h"
#include "platform/wire_trace.h"

class CliFrontEnd;
class TCommPort;

inline constexpr int kDataBits = 8;
inline constexpr char kStopBitsText[] = "1";
inline constexpr char kParityText[] = "none";

// Hands the settings over; nothing is opened here.
void ConfigurePort(TCommPort& port, const CliRequest& request);

// Opens the configured port once, before any exchange, so that a port that cannot be opened
// ends the command at once instead of failing every exchange of it. Shows nothing; on failure
// `reason` is one line: the port, the system's reason and the advice, e.g. "cannot open the
// port /dev/ttyUSB0: No such file or directory: not plugged in, or renamed".
bool OpenPortFirst(TCommPort& port, std::string* reason);

// The wire trace the request asks for (--trace), handed to `port`; null without --trace, and
// null with `error` set when the file cannot be written.
std::unique_ptr<platform::WireTrace> StartWireTrace(TCommPort& port, const CliRequest& request,
                                                    std::string* error);

// What the commands that only talk to the phone (info, reset) do first: the port configured,
// the wire trace the request asks for started into `trace`, and the port opened. 0 to go on;
// otherwise the exit status, the reason said: a trace file that cannot be written is a usage
// error, a port that cannot be opened a failure ("tarnvik-cli: " + `failure` + the reason).
int ConfigureTraceAndOpen(TCommPort& port, CliFrontEnd& ui, const CliRequest& request,
                          const std::string& failure, std::unique_ptr<platform::WireTrace>& trace);
