#pragma once
// The texts that describe tarnvik-cli's command line, all made from the tables of
// cli_commands.h and cli_options.h: the overview, the help of each command and the man page's
// synopsis.

#include <string>

#include "cli/cli_options.h"

// The help's width: no line of it is longer.
inline constexpr std::size_t kHelpColumns = 80;

// The overview of every command.
std::string UsageText();
// What a run without any argument says: the usage line, the three commands a new user needs
// first with an example each, and where the rest is told.
std::string ShortUsageText();
// The help of one command: its synopsis, what it does, all its options and, for the commands
// that talk to the phone, the exit status. kNone: the overview.
std::string CommandHelpText(CliCommand command);
// The SYNOPSIS section of the man page, in roff, without its ".SH SYNOPSIS" line.
std::string ManSynopsis();
