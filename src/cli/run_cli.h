#pragma once
// tarnvik-cli from its arguments to its exit status: the command line read, the help, the
// version or a usage error printed, or the command run. main() only hands over.

#include <QStringList>

#include "cli/commands.h"

// `arguments` with the program name first, as QCoreApplication::arguments() gives them.
int RunCli(const QStringList& arguments, const CliContext& context);
