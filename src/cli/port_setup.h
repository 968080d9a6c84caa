#pragma once
// How a command of the command line starts its capture session: the request made from the
// command line (the chosen port and speed, 8 data bits, one stop bit, no parity, the tolerant
// policy), and the session opened with its failure said the command line's way.

#include <string>

#include "cli/command_line.h"
#include "platform/serial_error.h"
#include "platform/settings_location.h"
#include "screenshot/capture_request.h"

class CaptureSession;
struct ColorDepth;
class CliFrontEnd;

inline constexpr int kDataBits = 8;
inline constexpr char kStopBitsText[] = "1";
inline constexpr char kParityText[] = "none";

// `settings` holds the display-type table (only read); empty for the commands that read none.
CaptureRequest CaptureRequestFor(const CliRequest& request,
                                 const platform::SettingsLocation& settings = {});

// The colour depth the command line's way: --colors named in the warning (printed even when
// quiet) and in the reason when there is no depth. `named`: --colors, nullptr for auto.
void ChooseDepthByColorsOption(CaptureSession& session, CliFrontEnd& ui, const ColorDepth* named);

// What to do next after the port could not be opened, as "; ..." to follow the reason: where
// to find the right port, or who has it. Empty where the reason's own advice says it all.
std::string OpenFailureNextStep(platform::SerialErrorKind kind, const std::string& port);

// Opens the session (the port configured, the wire trace started, the port opened once). 0 to
// go on; otherwise the exit status, the reason said: a signal that came meanwhile ends the run
// before anything was sent (the port closed again), a trace file that cannot be written is a
// usage error, a port that cannot be opened a failure ("tarnvik-cli: " + `failure` + the
// reason).
int OpenSession(CaptureSession& session, CliFrontEnd& ui, const std::string& failure);
