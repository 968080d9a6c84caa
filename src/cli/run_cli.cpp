#include "cli/run_cli.h"

#include <cstdio>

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

}  // namespace

int RunCli(const QStringList& arguments, const CliContext& context) {
  const CliRequest request = ParseCliCommandLine(arguments);
  if (!request.error.empty()) {
    std::fprintf(stderr, "tarnvik-cli: %s\nTry 'tarnvik-cli --help'.\n", request.error.c_str());
    return kExitUsage;
  }
  if (request.help) {
    std::fputs(CommandHelpText(request.command).c_str(), stdout);
    return kExitOk;
  }
  if (request.version) {
    std::printf("tarnvik-cli %s\n", TARNVIK_VERSION);
    return kExitOk;
  }
  for (const CommandEntry& entry : kCommandFunctions)
    if (entry.command == request.command) return entry.run(request, context);
  return kExitUsage;
}
