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

using CommandFunction = int (*)(const CliRequest&, const CliContext&);

struct CommandEntry {
  CliCommand command;
  CommandFunction run;
  // It stops on SIGINT, SIGTERM and SIGHUP the way "cancel" stops, the phone put back; the
  // others end at once, as the signal's default does.
  bool stopsOnSignals;
};
constexpr CommandEntry kCommandFunctions[] = {
    {CliCommand::kCapture, RunCapture, true}, {CliCommand::kRecord, RunRecord, true},
    {CliCommand::kInfo, RunInfo, false},      {CliCommand::kPorts, RunPorts, false},
    {CliCommand::kDoctor, RunDoctor, true},   {CliCommand::kReset, RunReset, false},
    {CliCommand::kKeys, RunKeys, false},      {CliCommand::kTour, RunTour, false},
};

int UsageError(const std::string& error) {
  std::fprintf(stderr, "tarnvik-cli: %s\nTry 'tarnvik-cli --help'.\n", error.c_str());
  return kExitUsage;
}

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
  const CommandEntry* entry = nullptr;
  for (const CommandEntry& candidate : kCommandFunctions)
    if (candidate.command == request.command) entry = &candidate;
  if (entry == nullptr) return kExitUsage;
  // From here on a signal is seen by the command, which then sends nothing more.
  std::optional<InterruptSignal> interrupt;
  CliContext commandContext = context;
  if (entry->stopsOnSignals) commandContext.interrupt = &interrupt.emplace();

  if (request.port.empty() && TakesOption(request.command, OptionId::kPort)) {
    const CliPortChoice port =
        ChoosePortFor(request, context.portRegistry.Ports(), EnvironmentPort());
    if (!port.usable) return UsageError(port.line);
    if (!request.quiet) std::fprintf(stderr, "%s\n", port.line.c_str());
  }
  return entry->run(request, commandContext);
}
