#pragma once
// The commands of tarnvik-cli, one function each, all of one shape: the request read from the
// command line and what the program knows about where it runs. Each returns the program's
// exit status.

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "platform/port_registry.h"
#include "platform/settings_location.h"

class InterruptSignal;

// What a command may need beyond its request.
struct CliContext {
  // Where the settings file with the display-type table is (only read).
  platform::SettingsLocation settings;
  // The ports this system knows: where a port is chosen when the user names none, and what
  // `ports` and `doctor` look up.
  platform::PortRegistry portRegistry{};
  // The signals that end the run, caught from before the port was chosen (RunCli installs
  // them for the commands that stop on them: capture, record, doctor); null for the others,
  // which a signal ends at once.
  const InterruptSignal* interrupt = nullptr;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the capture or the query failed; the last line says why
inline constexpr int kExitUsage = 2;
// A signal (SIGINT, SIGTERM, SIGHUP) ends a run with 128 + its number, after the phone was put
// back: ExitStatusForSignal (interrupt_signal.h).

// The setup page's port list: one "<device>: <description>" entry a line on standard output.
int RunPorts(const CliRequest& request, const CliContext& context);
// --json: the ports as an array of {"device", "description", "kind"} objects, kind one of
// "usb", "bluetooth", "virtual-phone" and "built-in", in the order of the plain list; a port
// that the system uses has "system_use" too ("the system console", "a login (...)").
std::string PortListJson(std::vector<platform::SerialPortInfo> ports);

// The "read" button: "Typ: <model>" and "SW Version: <version>" on standard output; failed
// when either is "error".
int RunInfo(const CliRequest& request, const CliContext& context);

// Looks for a phone left in BFB mode (at 115200, 57600 and 19200 baud) and sends it back to
// AT mode; says what it found on standard output. Ok when the phone answers in AT mode at the
// end.
int RunReset(const CliRequest& request, const CliContext& context);

// "download the screen", once or request.repeat times in one stay in BFB mode, writing each
// complete picture to its file.
int RunCapture(const CliRequest& request, const CliContext& context);

// Checks one step at a time what a capture needs, one line each on standard output: the
// device, its permission, other holders, ModemManager, the USB adapter, the phone in AT mode
// and in BFB mode, the patch and the display type. Exit 0 when a capture would work. The phone
// is sent back to AT mode whenever it was put in BFB mode.
int RunDoctor(const CliRequest& request, const CliContext& context);

// The live view into a recording: every whole frame with its time, into the file the output
// name asks for, until request.frames frames or request.durationSeconds have been recorded.
// Ctrl-C ends it with the file finalised and the phone back in AT mode.
int RunRecord(const CliRequest& request, const CliContext& context);

// Presses request.keys on the phone and returns once it has pressed them: failed when the
// phone refuses keypad control or does not answer.
int RunKeys(const CliRequest& request, const CliContext& context);

// The tour: for each step its keys, then a picture into the output folder as NAME.png; then
// index.html and tour.json there. Ends at the first failed step (failed) or at a signal, with
// what was taken kept and written into both files.
int RunTour(const CliRequest& request, const CliContext& context);
