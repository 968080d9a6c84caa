#include "cli/run_cli.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "cli/chosen_port.h"
#include "cli/cli_help.h"
#include "cli/command_line.h"

namespace {

using CommandFunction = int (*)(const CliRequest&, const CliContext&);

struct CommandEntry {
  CliCommand command;
  CommandFunction run;
};
constexpr CommandEntry kCommandFunctions[] = {
    {CliCommand::kCapture, RunCapture}, {CliCommand::kRecord, RunRecord},
    {CliCommand::kInfo, RunInfo},       {CliCommand::kPorts, RunPorts},
    {CliCommand::kDoctor, RunDoctor},   {CliCommand::kReset, RunReset},
    {CliCommand::kKeys, RunKeys},       {CliCommand::kTour, RunTour},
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
  if (request.port.empty() && TakesOption(request.command, OptionId::kPort)) {
    const CliPortChoice port =
        ChoosePortFor(request, platform::PortRegistry().Ports(), EnvironmentPort());
    if (!port.usable) return UsageError(port.line);
    if (!request.quiet) std::fprintf(stderr, "%s\n", port.line.c_str());
  }
  for (const CommandEntry& entry : kCommandFunctions)
    if (entry.command == request.command) return entry.run(request, context);
  return kExitUsage;
}
