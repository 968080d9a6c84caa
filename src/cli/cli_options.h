#pragma once
// Every option of tarnvik-cli, one row for each way it is explained, in the order the help
// lists them. A row belongs to a group (option_readers.h); a command takes the groups its row
// in cli_commands.h reads. The parser, each command's help, the overview, the man page's
// synopsis and the shell completions are all read from this table and the commands', so an
// option added here is known everywhere at once.

#include <span>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/option_id.h"
#include "cli/option_readers.h"

// How a command takes an option: at will; at will, found elsewhere when missing and named in
// the short synopsis (the port); always; or as one of the command's kOneOf options, of which
// exactly one must be given.
enum class OptionNeed { kOptional, kFoundWhenMissing, kRequired, kOneOf };

// What an option's value is, for the completion of it.
enum class ValueKind {
  kSwitch,  // no value
  kNumber,  // typed by the user: nothing to complete
  kWord,    // one of the option's choices
  kFile,
  kDevice,  // a serial device, as 'ports' lists them
};

// One option as some commands take it. The same option may have a row for each group that
// explains it differently (--output of capture and of record).
struct CliOption {
  OptionId id;
  const char* name;   // the long name, without "--"
  char letter;        // the short form ("-p"), 0 for none
  const char* value;  // what the value is called in help ("PORT"); null for a switch
  ValueKind kind;
  const char* choices;  // kWord: the words the value may be, "|" between them; else null
  OptionGroup group;    // the commands reading this group take it as this row says
  OptionNeed need;
  const char* help;  // one sentence; the help breaks it into lines
};

std::span<const CliOption> CliOptions();

// Whether the command takes the option as `option` says: its group is one the command reads.
bool Takes(const CliCommandInfo& command, const CliOption& option);
// The rows of the options `command` takes, in the table's order.
std::vector<const CliOption*> OptionsOf(CliCommand command);
// Whether `command` takes the option.
bool TakesOption(CliCommand command, OptionId id);
// The long name of an option, without "--".
const char* OptionName(OptionId id);
