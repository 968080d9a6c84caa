#include "cli/run_cli.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "cli/chosen_port.h"
#include "cli/cli_help.h"
#include "cli/command_line.h"
#include "cli/interrupt_signal.h"

namespace {

int UsageError(const std::string& error) {
  std::fprintf(stderr, "tarnvik-cli: %s\nTry 'tarnvik-cli --help'.\n", error.c_str());
  return kExitUsage;
}

// A variable that is set but empty gives an empty string, not nullopt, so ChoosePortFor can tell
// the two apart.
std::optional<std::string> EnvironmentPort() {
  const char* value = std::getenv(kPortVariable);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

int RunCli(const QStringList& arguments, const CliContext& context) {
  if (arguments.size() < 2) {
    std::fputs(ShortUsageText().c_str(), stderr);
    return kExitUsage;
  }
  CliRequest request = ParseCliCommandLine(arguments, isatty(STDOUT_FILENO) == 1);
  if (!request.error.empty()) return UsageError(request.error);
  if (request.help) {
    std::fputs(CommandHelpText(request.command).c_str(), stdout);
    return kExitOk;
  }
  if (request.version) {
    std::printf("tarnvik-cli %s\n", TARNVIK_VERSION);
    return kExitOk;
  }
  if (request.command == CliCommand::kNone) return kExitUsage;
  const CliCommandInfo& command = CommandInfo(request.command);
  // From here on a signal is seen by the command, which then sends nothing more.
  std::optional<InterruptSignal> interrupt;
  CliContext commandContext = context;
  if (command.stopsOnSignals) commandContext.interrupt = &interrupt.emplace();

  if (request.port.empty() && TakesOption(request.command, OptionId::kPort)) {
    const CliPortChoice port =
        ChoosePortFor(request, context.portRegistry.Ports(), EnvironmentPort());
    if (!port.usable) return UsageError(port.line);
    if (!request.quiet) std::fprintf(stderr, "%s\n", port.line.c_str());
  }
  return command.run(request, commandContext);
}
