// tarnvik-cli: the window's capture, phone identification and port list, without a window,
// and a diagnosis of the port and the phone.

#include <QCoreApplication>

#include "cli/run_cli.h"
#include "platform/settings_location.h"

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  // The display-type table lives in the window's settings file, found by the window's rule.
  const CliContext context{
      platform::WindowSettingsLocationFor(QCoreApplication::applicationFilePath().toStdString())};
  return RunCli(QCoreApplication::arguments(), context);
}
