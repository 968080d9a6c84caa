#pragma once
// The one description of tarnvik-cli's command line: its commands and every option each takes.
// The parser, each command's help, the overview, the man page's synopsis (checked by a test)
// and the shell completions are all read from these two tables, so an option added here is
// known everywhere at once.

#include <span>
#include <string>
#include <vector>

enum class CliCommand { kNone, kCapture, kInfo, kPorts, kDoctor, kReset, kRecord, kKeys, kTour };

// A set of commands.
using CommandSet = unsigned;
constexpr CommandSet CommandBit(CliCommand command) { return 1u << static_cast<unsigned>(command); }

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

enum class OptionId {
  kPort,
  kBaud,
  kColors,
  kClearDisplay,
  kNoAutoBaud,
  kOutput,
  kFormat,
  kScale,
  kRepeat,
  kInterval,
  kFrames,
  kDuration,
  kTrace,
  kQuiet,
  kJson,
  kHelp,
  kKeys,
  kHold,
  kPause,
  kSettle,
  kForce,
  kHighSpeed,
};

// One option as some commands take it. The same option may have a row for each group of
// commands that explains it differently (--output of capture and of record).
struct CliOption {
  OptionId id;
  const char* name;   // the long name, without "--"
  char letter;        // the short form ("-p"), 0 for none
  const char* value;  // what the value is called in help ("PORT"); null for a switch
  ValueKind kind;
  const char* choices;  // kWord: the words the value may be, "|" between them; else null
  CommandSet commands;  // the commands that take it as this row says
  OptionNeed need;
  const char* help;  // one sentence; the help breaks it into lines
};

struct CliCommandInfo {
  CliCommand command;
  const char* word;
  const char* summary;      // what it does, for the overview
  const char* description;  // the first paragraph of its help
  bool exitStatus;          // its help ends with the exit status
  // The one argument it takes besides options ("KEYS"), after its required options; null for
  // none.
  const char* operand = nullptr;
};

std::span<const CliOption> CliOptions();
std::span<const CliCommandInfo> CliCommands();

// The command a word names, or kNone.
CliCommand CommandNamed(const std::string& word);
// The command's row; every command but kNone has one.
const CliCommandInfo& CommandInfo(CliCommand command);
// The rows of the options `command` takes, in the table's order.
std::vector<const CliOption*> OptionsOf(CliCommand command);
// Whether `command` takes the option.
bool TakesOption(CliCommand command, OptionId id);
// The long name of an option, without "--".
const char* OptionName(OptionId id);
// "capture, record, info, ports, doctor, reset or help": the words, for error messages.
std::string CommandList();
