#include "cli/shell_completion.h"

#include <vector>

#include "cli/cli_options.h"

namespace {

// Starts with a space because each builder puts the comment sign and the shell's name in front.
constexpr char kHeader[] = " completion for tarnvik-cli, written from its option table\n";

// The search goes on behind the inserted text. Quoted needs that: its replacement contains the
// quote it looks for, and searching it again would never end. `from` must not be empty.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// Inside '...' of bash and zsh, a quote is closed, escaped and opened again.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // For example, it's becomes 'it'\''s'.
  quoted += Replaced(text, "'", "'\\''");
  quoted += '\'';
  return quoted;
}

// The table separates choices with a bar, the shells with a blank: a|b becomes a b. `choices` must
// not be null, so it is called for kWord options only.
std::string Words(const char* choices) { return Replaced(choices, "|", " "); }

// "help" is not a row of the table here, so it is added by hand; each word before it brings its
// own blank.
std::string CommandWords() {
  std::string words;
  for (const CliCommandInfo& info : CliCommands()) words += std::string(info.word) + " ";
  return words + "help";
}

// The short name comes first and is left out when the letter is 0.
std::vector<std::string> NamesOf(const CliOption& option) {
  std::vector<std::string> names;
  if (option.letter != 0) names.push_back(std::string("-") + option.letter);
  names.push_back(std::string("--") + option.name);
  return names;
}

std::string Joined(const std::vector<std::string>& words, const std::string& between) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : between) + word;
  return text;
}

// bash: one case a command; the word before the cursor says whether a value is due.
std::string BashCommand(const CliCommandInfo& info) {
  // Makes one arm of the script's case over commands. Its inner case handles a value that is due
  // and returns; if none is, the arm ends by setting `options`, which the script's last line
  // offers.
  std::string text = "    " + std::string(info.word) + ")\n      case $prev in\n";
  std::vector<std::string> all;
  for (const CliOption* option : OptionsOf(info.command)) {
    const std::vector<std::string> names = NamesOf(*option);
    // Collected before the switch, so options without a value are offered as well.
    all.insert(all.end(), names.begin(), names.end());
    std::string action;
    switch (option->kind) {
      case ValueKind::kSwitch:
        // Goes on with the next option of the loop: a switch takes no value, so it needs no arm in
        // the inner case.
        continue;
      case ValueKind::kNumber:
        // Returning without filling COMPREPLY offers nothing for a number.
        action = "return";
        break;
      case ValueKind::kWord:
        action = "_tarnvik_cli_words " + Quoted(Words(option->choices)) + "; return";
        break;
      case ValueKind::kFile:
        action = "_tarnvik_cli_files; return";
        break;
      case ValueKind::kDevice:
        action = "_tarnvik_cli_ports; return";
        break;
    }
    // An option with the names -x and --name that takes a number gives the arm -x|--name) return
    // ;;
    text += "        " + Joined(names, "|") + ") " + action + " ;;\n";
  }
  return text + "      esac\n      options=" + Quoted(Joined(all, " ")) + " ;;\n";
}

std::string Bash() {
  // The helpers differ in IFS: words are split at blanks, but file names and ports only at line
  // ends, so a name with a blank in it stays whole. Position 1 is the command itself; from
  // position 2 on the command's arm decides.
  std::string text = std::string("# bash") + kHeader +
                     "\n"
                     "_tarnvik_cli_words() {\n"
                     "  local IFS=$' \\t\\n'\n"
                     "  COMPREPLY=($(compgen -W \"$1\" -- \"$cur\"))\n"
                     "}\n"
                     "_tarnvik_cli_files() {\n"
                     "  compopt -o filenames 2>/dev/null\n"
                     "  local IFS=$'\\n'\n"
                     "  COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                     "}\n"
                     "_tarnvik_cli_ports() {\n"
                     "  local line ports=()\n"
                     "  while IFS= read -r line; do ports+=(\"${line%%: *}\"); done \\\n"
                     "    < <(tarnvik-cli ports 2>/dev/null)\n"
                     "  local IFS=$'\\n'\n"
                     "  COMPREPLY=($(compgen -W \"${ports[*]}\" -- \"$cur\"))\n"
                     "}\n"
                     "_tarnvik_cli() {\n"
                     "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                     "  local options=\n"
                     "  if ((COMP_CWORD == 1)); then\n"
                     "    _tarnvik_cli_words " +
                     Quoted(CommandWords() + " --help --version") +
                     "\n"
                     "    return\n"
                     "  fi\n"
                     "  case ${COMP_WORDS[1]} in\n"
                     "    help)\n"
                     "      ((COMP_CWORD == 2)) && _tarnvik_cli_words " +
                     Quoted(CommandWords()) +
                     "\n"
                     "      return ;;\n";
  for (const CliCommandInfo& info : CliCommands()) text += BashCommand(info);
  // An unknown command returns without suggestions; the known ones reach the line that offers
  // their options.
  return text +
         "    *) return ;;\n"
         "  esac\n"
         "  _tarnvik_cli_words \"$options\"\n"
         "}\n"
         "complete -F _tarnvik_cli tarnvik-cli\n";
}

// zsh: _arguments specs, one an option name; the names of one option exclude each other.
std::string ZshOption(const CliOption& option) {
  const std::vector<std::string> names = NamesOf(option);
  // The help text stands between square brackets in the spec, so its own brackets are escaped.
  const std::string help = Replaced(Replaced(std::string(option.help), "[", "\\["), "]", "\\]");
  std::string action;
  switch (option.kind) {
    case ValueKind::kSwitch:
      break;
    case ValueKind::kNumber:
      // A single blank as the action makes zsh show the value's name but offer no matches.
      action = std::string(":") + option.value + ": ";
      break;
    case ValueKind::kWord:
      action = std::string(":") + option.value + ":(" + Words(option.choices) + ")";
      break;
    case ValueKind::kFile:
      action = std::string(":") + option.value + ":_files";
      break;
    case ValueKind::kDevice:
      action = std::string(":") + option.value + ":_tarnvik_cli_ports";
      break;
  }
  std::string text;
  for (const std::string& name : names) {
    // Only a short name has two characters. With + its value may follow in the same word or the
    // next; with = a long name takes it after the equals sign or as the next word.
    const std::string form = option.kind == ValueKind::kSwitch ? "" : name.size() == 2 ? "+" : "=";
    std::string spec = "(";
    spec += Joined(names, " ");
    spec += ')';
    spec += name + form;
    spec += '[';
    spec += help;
    spec += ']';
    spec += action;
    text += " \\\n            ";
    // Quoted last, as a whole, so quotes in the help or the choices are covered too. A file option
    // might give '(-x --name)-x+[help]:value:_files'.
    text += Quoted(spec);
  }
  return text;
}

std::string Zsh() {
  std::string text = std::string("#compdef tarnvik-cli\n# zsh") + kHeader +
                     "\n"
                     "_tarnvik_cli_ports() {\n"
                     "  local -a ports\n"
                     "  ports=(${${(f)\"$(tarnvik-cli ports 2>/dev/null)\"}%%: *})\n"
                     "  compadd -a ports\n"
                     "}\n"
                     "\n"
                     "_tarnvik_cli() {\n"
                     "  local curcontext=$curcontext state line\n"
                     "  local -a commands\n"
                     "  commands=(\n";
  for (const CliCommandInfo& info : CliCommands())
    text += "    " + Quoted(std::string(info.word) + ":" + std::string(info.summary)) + "\n";
  // The double colon in '*:: :->option' narrows `words` to the normal arguments, which is why
  // $words[1] below is the command and not the program's name.
  text += "    " + Quoted("help:show the help of a command") +
          "\n"
          "  )\n"
          "  _arguments -C '(- *)--help[show this help and end]' \\\n"
          "    '(- *)--version[show the version and end]' '1: :->command' '*:: :->option'\n"
          "  case $state in\n"
          "    command) _describe -t commands 'tarnvik-cli command' commands ;;\n"
          "    option)\n"
          "      case $words[1] in\n"
          "        help) _describe -t commands 'tarnvik-cli command' commands ;;\n";
  for (const CliCommandInfo& info : CliCommands()) {
    // With -s, single-letter options may be joined behind one dash.
    text += "        " + std::string(info.word) + ")\n          _arguments -s";
    for (const CliOption* option : OptionsOf(info.command)) text += ZshOption(*option);
    text += " ;;\n";
  }
  return text +
         "      esac ;;\n"
         "  esac\n"
         "}\n"
         "\n"
         "_tarnvik_cli \"$@\"\n";
}

// fish: one complete line an option row, on the commands that take it.
std::string FishOption(const CliOption& option, const std::string& condition) {
  // `condition` arrives already quoted. At the end, the help's backslashes are doubled before its
  // quotes are escaped; the other way round, the backslashes added for the quotes would be doubled
  // as well.
  std::string text = "complete -c tarnvik-cli -n " + condition;
  if (option.letter != 0) text += std::string(" -s ") + option.letter;
  text += std::string(" -l ") + option.name;
  switch (option.kind) {
    case ValueKind::kSwitch:
      break;
    case ValueKind::kNumber:
      // -x asks for a value and offers no file names, so nothing is suggested for a number.
      text += " -x";
      break;
    case ValueKind::kWord:
      text += " -x -a " + Quoted(Words(option.choices));
      break;
    case ValueKind::kFile:
      // -F brings file names back for this value, after the script's general -f turned them off.
      text += " -r -F";
      break;
    case ValueKind::kDevice:
      text += " -x -a '(__tarnvik_cli_ports)'";
      break;
  }
  // Inside fish's '...' only \' and \\ are escapes.
  return text + " -d '" + Replaced(Replaced(std::string(option.help), "\\", "\\\\"), "'", "\\'") +
         "'\n";
}

std::string Fish() {
  std::string text = std::string("# fish") + kHeader +
                     "\n"
                     "function __tarnvik_cli_ports\n"
                     "    tarnvik-cli ports 2>/dev/null | string replace -r ': .*' ''\n"
                     "end\n"
                     "\n"
                     "complete -c tarnvik-cli -f\n"
                     "complete -c tarnvik-cli -n __fish_use_subcommand -l help -d 'show this "
                     "help and end'\n"
                     "complete -c tarnvik-cli -n __fish_use_subcommand -l version -d 'show the "
                     "version and end'\n";
  for (const CliCommandInfo& info : CliCommands())
    text += "complete -c tarnvik-cli -n __fish_use_subcommand -a " + std::string(info.word) +
            " -d " + Quoted(std::string(info.summary)) + "\n";
  text +=
      "complete -c tarnvik-cli -n __fish_use_subcommand -a help -d 'show the help of a "
      "command'\n"
      "complete -c tarnvik-cli -n '__fish_seen_subcommand_from help' -a " +
      Quoted(CommandWords()) + "\n";
  for (const CliOption& option : CliOptions()) {
    std::string commands;
    for (const CliCommandInfo& info : CliCommands())
      if (Takes(info, option)) commands += std::string(" ") + info.word;
    text += FishOption(option, "'__fish_seen_subcommand_from" + commands + "'");
  }
  return text;
}

}  // namespace

// The comparison is exact, so "Bash" gives nullopt.
std::optional<CompletionShell> CompletionShellNamed(const std::string& name) {
  if (name == "bash") return CompletionShell::kBash;
  if (name == "zsh") return CompletionShell::kZsh;
  if (name == "fish") return CompletionShell::kFish;
  return std::nullopt;
}

std::string CompletionScript(CompletionShell shell) {
  switch (shell) {
    case CompletionShell::kBash:
      return Bash();
    case CompletionShell::kZsh:
      return Zsh();
    case CompletionShell::kFish:
      return Fish();
  }
  // Reached only with a value outside the enumeration; the script is then empty.
  return {};
}
