// tarnvik-cli: the window's capture, phone identification and port list, without a window,
// and a diagnosis of the port and the phone.

#include <QCoreApplication>
#include <cstdio>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "platform/settings_location.h"

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  const CliRequest request = ParseCliCommandLine(QCoreApplication::arguments());
  if (!request.error.empty()) {
    std::fprintf(stderr, "tarnvik-cli: %s\nTry 'tarnvik-cli --help'.\n", request.error.c_str());
    return kExitUsage;
  }
  if (request.help) {
    const std::string text =
        request.command == CliCommand::kNone ? UsageText() : CommandHelpText(request.command);
    std::fputs(text.c_str(), stdout);
    return kExitOk;
  }
  if (request.version) {
    std::printf("tarnvik-cli %s\n", TARNVIK_VERSION);
    return kExitOk;
  }
  switch (request.command) {
    case CliCommand::kPorts:
      return RunPorts();
    case CliCommand::kInfo:
      return RunInfo(request);
    case CliCommand::kDoctor:
      return RunDoctor(request, platform::SettingsLocationFor(
                                    QCoreApplication::applicationFilePath().toStdString()));
    case CliCommand::kReset:
      return RunReset(request);
    case CliCommand::kCapture:
      // The display-type table lives in the settings file, found by the window's rule.
      return RunCapture(request, platform::SettingsLocationFor(
                                     QCoreApplication::applicationFilePath().toStdString()));
    case CliCommand::kRecord:
      return RunRecord(request, platform::SettingsLocationFor(
                                    QCoreApplication::applicationFilePath().toStdString()));
    case CliCommand::kNone:
      break;
  }
  return kExitUsage;
}
