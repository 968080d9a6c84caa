#pragma once
// What the commands of tarnvik-cli (one function each, listed with their rows in
// cli_commands.h) are handed besides their request, and the exit statuses they return.

#include <string>
#include <vector>

#include "cli/cli_commands.h"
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
  // them for the commands whose row says they stop on them); null for the others, which a
  // signal ends at once.
  const InterruptSignal* interrupt = nullptr;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the capture or the query failed; the last line says why
inline constexpr int kExitUsage = 2;
// A signal (SIGINT, SIGTERM, SIGHUP) ends a run with 128 + its number, after the phone was put
// back: ExitStatusForSignal (interrupt_signal.h).

// --json: the ports as an array of {"device", "description", "kind"} objects, kind one of
// "usb", "bluetooth", "virtual-phone" and "built-in", in the order of the plain list; a port
// that the system uses has "system_use" too ("the system console", "a login (...)").
std::string PortListJson(std::vector<platform::SerialPortInfo> ports);
