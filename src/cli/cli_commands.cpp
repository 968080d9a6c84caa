/*
 * Looks up rows of kCliCommands by word or by enumerator and joins their words for messages.
 */
#include "cli/cli_commands.h"

std::span<const CliCommandInfo> CliCommands() { return kCliCommands; }

CliCommand CommandNamed(const std::string& word) {
  for (const CliCommandInfo& info : kCliCommands)
    if (word == info.word) return info.command;
  return CliCommand::kNone;
}

const CliCommandInfo& CommandInfo(CliCommand command) {
  for (const CliCommandInfo& info : kCliCommands)
    if (info.command == command) return info;
  // kNone has no row and gets the first one, capture's, so callers test for kNone beforehand.
  return kCliCommands[0];
}

std::string CommandList() {
  std::string list;
  for (const CliCommandInfo& info : kCliCommands) list += std::string(info.word) + ", ";
  // Drops the last ", "; the table must have a row.
  list.erase(list.size() - 2);
  return list + " or help";
}
