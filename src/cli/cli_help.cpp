/*
 * Builds the help texts and the man page's synopsis as strings from the command and option tables,
 * so a new row shows up in them without a change here. Plain text goes through SynopsisWords and
 * Wrapped for the usage line, and through Entry and Filled for the two-column lists. The man page
 * takes its own path, through ManCommand and RoffOption. Both paths take their options from
 * SynopsisOrder, which keeps the help and the man page in the same order.
 */
#include "cli/cli_help.h"

#include <algorithm>
#include <vector>

namespace {

// "[text]", built by appending: GCC 12 at -O3 warns (-Wrestrict) about a literal put in front
// of a temporary string.
std::string Bracketed(const std::string& text) {
  std::string bracketed = "[";
  bracketed += text;
  bracketed += ']';
  return bracketed;
}

constexpr char kProgram[] = "tarnvik-cli";
// Where an option's help starts: "  -c, --colors DEPTH    auto, ...".
constexpr std::size_t kHelpColumn = 24;

constexpr char kExitStatus[] =
    "Exit status: 0 the whole picture arrived and was written (info: both answers read; "
    "doctor: a capture would work; keys: pressed; tour: every step taken); 1 the capture, "
    "query or key press failed, the last line says why; "
    "2 bad usage; 128 + the signal's number when SIGINT (130), SIGTERM (143) or SIGHUP (129) "
    "ended it (the phone is sent back to AT mode first).";

// `text` broken at blanks into lines within the help's width, the first starting at column
// `start`, the later ones indented to `indent`; ends with a line end.
std::string Filled(const std::string& text, std::size_t start, std::size_t indent) {
  std::string filled;
  std::size_t column = start;
  bool wordOnLine = false;
  for (std::size_t at = 0; at < text.size();) {
    // For the last word find returns npos, which min turns into the text's size; `at` then lands
    // one past the end and the loop stops.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    // The 1 is the blank before the word. The first word of a line is put down whatever its
    // length, so a word wider than the help overflows instead of being split or leaving an empty
    // line. From column 24, "take a" moves the column to 28, 29 and 30.
    if (wordOnLine && column + 1 + word.size() > kHelpColumns) {
      filled += '\n';
      filled.append(indent, ' ');
      column = indent;
      wordOnLine = false;
    }
    if (wordOnLine) {
      filled += ' ';
      ++column;
    }
    filled += word;
    column += word.size();
    wordOnLine = true;
    at = end + 1;
  }
  return filled + "\n";
}

std::string ExitStatus() {
  // The text before it ends with a line end, so this one makes a blank line between them.
  std::string text = "\n";
  text += Filled(kExitStatus, 0, 0);
  return text;
}

// An option's rows in the order a synopsis names them: the one found when missing, the
// required ones, the group of which one is required, the rest; --help, which every command
// takes, is left out.
std::vector<const CliOption*> SynopsisOrder(CliCommand command) {
  std::vector<const CliOption*> ordered;
  // One pass over the command's options for each need: options of the same need keep the order
  // OptionsOf gives them.
  for (OptionNeed need : {OptionNeed::kFoundWhenMissing, OptionNeed::kRequired, OptionNeed::kOneOf,
                          OptionNeed::kOptional})
    for (const CliOption* option : OptionsOf(command))
      if (option->need == need && option->id != OptionId::kHelp) ordered.push_back(option);
  return ordered;
}

std::string Usage(const CliOption& option, bool shortForm) {
  // An option without a letter falls back to its long name even when the short form is asked for.
  std::string text = shortForm && option.letter != 0 ? std::string("-") + option.letter
                                                     : std::string("--") + option.name;
  if (option.value != nullptr) text += std::string(" ") + option.value;
  return text;
}

// The synopsis of a command as words that are not split: "-p PORT", "(--frames N | ...)",
// "[OPTION]..." for all optional ones.
std::vector<std::string> SynopsisWords(CliCommand command) {
  std::vector<std::string> words{CommandInfo(command).word};
  std::string oneOf;
  bool optional = false;
  const char* operand = CommandInfo(command).operand;
  for (const CliOption* option : SynopsisOrder(command)) {
    if (option->need == OptionNeed::kFoundWhenMissing)
      words.push_back(Bracketed(Usage(*option, true)));
    // The operand goes in front of the first one-of or optional option, and the null keeps it from
    // being repeated. It is placed only when such an option comes up, so a command with an operand
    // has to take at least one besides --help.
    if (operand != nullptr && option->need != OptionNeed::kRequired &&
        option->need != OptionNeed::kFoundWhenMissing) {
      words.push_back(operand);
      operand = nullptr;
    }
    if (option->need == OptionNeed::kRequired) words.push_back(Usage(*option, true));
    // The alternatives grow into a single word, closed after the loop, so that Wrapped cannot
    // break a line inside the parentheses.
    if (option->need == OptionNeed::kOneOf)
      oneOf += (oneOf.empty() ? "(" : " | ") + Usage(*option, false);
    optional = optional || option->need == OptionNeed::kOptional;
  }
  if (!oneOf.empty()) words.push_back(oneOf + ")");
  if (optional) words.push_back("[OPTION]...");
  return words;
}

// `words` after `lead`, wrapped within the help's width; later lines under the first word.
std::string Wrapped(const std::string& lead, const std::vector<std::string>& words) {
  std::string text = lead;
  std::size_t line = lead.size();
  // Takes the first word's width, so `words` must not be empty; SynopsisWords always starts with
  // the command's word. For capture the lead "Usage: tarnvik-cli " has 19 characters and the word
  // 7, so later lines start at column 27, under the first option.
  const std::size_t indent = lead.size() + words.front().size() + 1;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string gap = i == 0 ? "" : " ";
    if (i > 0 && line + gap.size() + words[i].size() > kHelpColumns) {
      text += '\n';
      text.append(indent, ' ');
      text += words[i];
      line = indent + words[i].size();
    } else {
      text += gap + words[i];
      line += gap.size() + words[i].size();
    }
  }
  return text + "\n";
}

// "  <name>   <text>", the text's lines in a column; a name too long for it on a line alone.
std::string Entry(const std::string& name, const std::string& help) {
  std::string text = "  " + name;
  // At least two blanks separate name and text. A name of 20 characters just fits (2 + 20 + 2 =
  // 24); one of 21 gets its own line, with the text starting below it in the same column.
  if (text.size() + 2 > kHelpColumn)
    text += "\n" + std::string(kHelpColumn, ' ');
  else
    text += std::string(kHelpColumn - text.size(), ' ');
  return text + Filled(help, kHelpColumn, kHelpColumn);
}

std::string OptionEntry(const CliOption& option) {
  std::string name = option.letter != 0 ? std::string("-") + option.letter + ", " : "";
  return Entry(name + Usage(option, false), option.help);
}

// Options that more than two commands take, as the overview lists them.
std::string CommonOptions() {
  std::string text;
  for (const CliOption& option : CliOptions()) {
    int commands = 0;
    // Counts the commands whose readers cover the option; each option is listed once, in the
    // option table's order.
    for (const CliCommandInfo& info : CliCommands()) commands += Takes(info, option) ? 1 : 0;
    if (commands > 2) text += OptionEntry(option);
  }
  return text;
}

std::string Roff(const std::string& text) {
  std::string escaped;
  // A bare "-" is a hyphen to roff, while "\-" gives the minus sign that an option has to be typed
  // with. Nothing else is escaped, so the table's names and values must hold no other character
  // special to roff.
  for (const char c : text) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
  return escaped;
}

std::string RoffOption(const CliOption& option) {
  std::string text = "\\fB\\-\\-" + Roff(option.name) + "\\fR";
  if (option.choices != nullptr) {
    std::string choices = option.choices;
    std::string words;
    // Sets each choice in bold with the bars left plain. For "a|b", size 3, `at` goes 0, 2, 4 and
    // the loop ends after two choices. Choices take precedence over the value's name, which is set
    // in italics.
    for (std::size_t at = 0; at <= choices.size();) {
      const std::size_t bar = std::min(choices.find('|', at), choices.size());
      if (!words.empty()) words += '|';
      words += "\\fB";
      words += Roff(choices.substr(at, bar - at));
      words += "\\fR";
      at = bar + 1;
    }
    text += " " + words;
  } else if (option.value != nullptr) {
    text += " \\fI" + Roff(option.value) + "\\fR";
  }
  return text;
}

std::string ManCommand(CliCommand command) {
  std::string text = ".B " + std::string(kProgram) + " " + CommandInfo(command).word + "\n";
  std::string oneOf;
  const char* operand = CommandInfo(command).operand;
  for (const CliOption* option : SynopsisOrder(command)) {
    // The same placing as in SynopsisWords; change both together, or the help and the man page
    // disagree.
    if (operand != nullptr && option->need != OptionNeed::kRequired &&
        option->need != OptionNeed::kFoundWhenMissing) {
      text += ".I " + Roff(operand) + "\n";
      operand = nullptr;
    }
    switch (option->need) {
      case OptionNeed::kRequired:
        // .BI sets its arguments alternately bold and italic and joins them without a blank, so
        // the blank before the value stands inside the quotes.
        text += ".BI \\-\\-" + Roff(option->name) +
                (option->value != nullptr ? " \" " + Roff(option->value) + "\"" : "") + "\n";
        break;
      case OptionNeed::kOneOf:
        oneOf += (oneOf.empty() ? "(" : " | ") + RoffOption(*option);
        break;
      case OptionNeed::kFoundWhenMissing:
      case OptionNeed::kOptional:
        // SynopsisOrder puts the one-of group before the optional ones, so the first optional
        // option closes the group. Options found when missing come earlier still, while `oneOf` is
        // empty.
        if (!oneOf.empty()) text += oneOf + ")\n";
        oneOf.clear();
        text += Bracketed(RoffOption(*option));
        text += '\n';
        break;
    }
  }
  // Closes the group when no optional option came after it.
  if (!oneOf.empty()) text += oneOf + ")\n";
  return text;
}

}  // namespace

std::string UsageText() {
  std::string text = std::string("Usage: ") + kProgram +
                     " COMMAND [OPTION]...\n"
                     "Screenshots of a Siemens phone's display over its serial data cable.\n"
                     "\n"
                     "Commands:\n";
  for (const CliCommandInfo& info : CliCommands()) {
    // Joined without wrapping: a synopsis too long for the name column stands on one line, with
    // the summary below.
    std::string synopsis;
    for (const std::string& word : SynopsisWords(info.command))
      synopsis += (synopsis.empty() ? "" : " ") + word;
    text += Entry(synopsis, info.summary);
  }
  text += Entry("help [COMMAND]", "show this text, or all options of COMMAND");
  text += "\nCommon options:\n" + CommonOptions();
  text += Entry("--version", "show the version and end");
  text += "\nRun '" + std::string(kProgram) + " help COMMAND' for all options of COMMAND.\n";
  return text + ExitStatus();
}

std::string ShortUsageText() {
  // The first hour's commands: find the cable, take a picture, find out what is wrong.
  const struct {
    CliCommand command;
    const char* example;
  } kFirstCommands[] = {
      {CliCommand::kPorts, "ports"},
      {CliCommand::kCapture, "capture -o screen.png"},
      {CliCommand::kDoctor, "doctor"},
  };
  std::string text = std::string("Usage: ") + kProgram + " COMMAND [OPTION]...\n\nTo begin with:\n";
  // Summaries come from the command table; only the examples are written here. "tarnvik-cli
  // doctor" fits beside its summary, the longer capture example gets a line alone.
  for (const auto& first : kFirstCommands)
    text += Entry(std::string(kProgram) + " " + first.example, CommandInfo(first.command).summary);
  return text + "\nRun '" + kProgram + " --help' for every command, '" + kProgram +
         " help COMMAND' for its options.\n";
}

std::string CommandHelpText(CliCommand command) {
  // Must come before CommandInfo, which answers kNone with the first row.
  if (command == CliCommand::kNone) return UsageText();
  const CliCommandInfo& info = CommandInfo(command);
  std::string text = Wrapped(std::string("Usage: ") + kProgram + " ", SynopsisWords(command));
  text += Filled(info.description, 0, 0) + "\n";
  for (const CliOption* option : OptionsOf(command)) text += OptionEntry(*option);
  return info.exitStatus ? text + ExitStatus() : text;
}

std::string ManSynopsis() {
  std::string text;
  // Roff fills source lines into one paragraph; .br makes each command start on a new line.
  for (const CliCommandInfo& info : CliCommands()) text += ManCommand(info.command) + ".br\n";
  text += ".B " + std::string(kProgram) + " help\n[\\fICOMMAND\\fR]\n.br\n";
  text += ".B " + std::string(kProgram) + "\n[\\fB\\-\\-help\\fR|\\fB\\-\\-version\\fR]\n";
  return text;
}
