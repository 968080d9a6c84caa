#pragma once
// The port of a command that talks to the phone when the command line names none: the one
// platform::ChoosePort picks from $TARNVIK_PORT and the ports the system knows.

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "platform/port_registry.h"

// The environment variable that names the port for scripts.
inline constexpr char kPortVariable[] = "TARNVIK_PORT";

struct CliPortChoice {
  bool usable = true;  // false: the run ends as a usage error, `line` says why
  // What to say on standard error: which port was chosen and why ("using /dev/ttyUSB0
  // (Prolific PL2303)"), or why none was (with the candidates, one "  <device>: <description>"
  // line each). Empty when the command line named the port or the command opens none.
  std::string line;
};

// Sets request.port when it is empty and the command opens a port. `ports` as
// PortRegistry::Ports() lists them, `environmentPort` the value of $TARNVIK_PORT when set.
CliPortChoice ChoosePortFor(CliRequest& request, const std::vector<platform::SerialPortInfo>& ports,
                            const std::optional<std::string>& environmentPort);
