/*
 * Fills in the port of a request that lacks one and builds the line that says which port was
 * taken, or why none was and which ports remain to name.
 */
#include "cli/chosen_port.h"

#include "platform/port_choice.h"

CliPortChoice ChoosePortFor(CliRequest& request, const std::vector<platform::SerialPortInfo>& ports,
                            const std::optional<std::string>& environmentPort) {
  // The default result is usable with an empty line, so a named port is kept unchecked and a
  // command without --port goes on silently.
  if (!request.port.empty() || !TakesOption(request.command, OptionId::kPort)) return {};
  const platform::PortChoice choice = platform::ChoosePort(ports, environmentPort);
  if (choice.Chosen()) {
    request.port = choice.device;
    return {true, choice.reason};
  }
  // The ports the system uses are named with that use, so the user sees why they were left.
  std::string line = choice.reason;
  // With no port passed over, the short hint is enough.
  if (choice.passedOver.empty()) {
    line += "; name it with --port or " + std::string(kPortVariable);
  } else {
    line += "; passed over:";
    for (const platform::SerialPortInfo& port : choice.passedOver)
      line += "\n  " + port.path + ": " + port.systemUse;
    line += "\nname the phone's port with --port (for example --port /dev/ttyUSB0) or " +
            std::string(kPortVariable) + "; 'tarnvik-cli ports' lists the ports of this system";
  }
  if (!choice.candidates.empty()) line += ", one of:";
  for (const platform::SerialPortInfo& port : choice.candidates)
    line += "\n  " + port.path + (port.description.empty() ? "" : ": " + port.description);
  return {false, line};
}
