/*
 * Turns the argument list into a CliRequest. The first word is settled by hand as help, version or
 * a command; then a QCommandLineParser is filled from the option table for that command alone, so
 * another command's option counts as unknown. The presence rules are checked next, and the readers
 * of the command's row fill in the values last. Bad usage ends up in the request's error instead
 * of being printed.
 */
#include "cli/command_line.h"

#include <QCommandLineParser>
#include <string>

#include "cli/option_readers.h"

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// The options of one command, as the table lists them.
void AddOptions(QCommandLineParser& parser, CliCommand command) {
  // Makes "-port X" mean --port; Qt would otherwise take it as a run of one-letter options.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const CliOption* option : OptionsOf(command)) {
    QStringList names{QString::fromLatin1(option->name)};
    if (option->letter != 0) names.prepend(QString(QLatin1Char(option->letter)));
    if (option->value != nullptr)
      parser.addOption({names, {}, QString::fromLatin1(option->value)});
    else
      parser.addOption({names, {}});
  }
}

// The table's rules of presence: every required option given, exactly one of a command's
// kOneOf options.
std::string MissingOption(const QCommandLineParser& parser, CliCommand command) {
  // A missing required option returns at once, but the kOneOf rule needs the whole loop: it
  // collects "--frames N and --duration SECONDS" and counts those given, so that neither (0) and
  // both (2) are refused alike.
  std::string oneOf;
  int oneOfGiven = 0;
  for (const CliOption* option : OptionsOf(command)) {
    const bool given = parser.isSet(QString::fromLatin1(option->name));
    if (option->need == OptionNeed::kRequired && !given)
      return std::string("--") + option->name + " is required";
    if (option->need != OptionNeed::kOneOf) continue;
    oneOf +=
        (oneOf.empty() ? "" : " and ") + std::string("--") + option->name + " " + option->value;
    oneOfGiven += given ? 1 : 0;
  }
  if (!oneOf.empty() && oneOfGiven != 1)
    return std::string(CommandInfo(command).word) + " takes one of " + oneOf;
  return {};
}

// "help" and "help COMMAND".
CliRequest HelpRequest(const QStringList& arguments) {
  CliRequest request;
  request.help = true;
  // The list still holds the program name and "help", so three entries mean one command. With two,
  // the command stays kNone, which asks for the overview.
  if (arguments.size() > 3) {
    request.error = "help takes at most one command";
  } else if (arguments.size() == 3) {
    request.command = CommandNamed(S(arguments.at(2)));
    if (request.command == CliCommand::kNone)
      request.error = "no help for '" + S(arguments.at(2)) + "': " + CommandList();
  }
  return request;
}

}  // namespace

CliRequest ParseCliCommandLine(const QStringList& arguments, bool standardOutputIsTerminal) {
  CliRequest request;
  if (arguments.size() < 2) {
    request.error = "a command is required: " + CommandList();
    return request;
  }
  const QString word = arguments.at(1);
  if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
    request.help = true;
    return request;
  }
  if (word == QLatin1String("--version")) {
    request.version = true;
    return request;
  }
  if (word == QLatin1String("help")) return HelpRequest(arguments);
  request.command = CommandNamed(S(word));
  if (request.command == CliCommand::kNone) {
    request.error = "unknown command '" + S(word) + "': " + CommandList();
    return request;
  }

  QCommandLineParser parser;
  AddOptions(parser, request.command);
  // The command word is dropped but the program name is put back in front, because parse() skips
  // the first entry.
  QStringList rest = arguments.mid(2);
  rest.prepend(arguments.at(0));
  if (!parser.parse(rest)) {
    request.error = S(parser.errorText());
    return request;
  }
  // Tested before the presence rules, so that --help works without the required options.
  if (parser.isSet(QString::fromLatin1(OptionName(OptionId::kHelp)))) {
    request.help = true;
    return request;
  }
  const QStringList operands = parser.positionalArguments();
  const char* const operand = CommandInfo(request.command).operand;
  // An operand of several words ("OLD NEW") is that many arguments.
  const QStringList operandWords =
      operand != nullptr ? QString::fromLatin1(operand).split(QLatin1Char(' ')) : QStringList();
  if (operands.size() > operandWords.size()) {
    request.error = "unexpected argument '" + S(operands.last()) + "'";
    return request;
  }
  request.error = MissingOption(parser, request.command);
  // The number of operands given is the index of the first missing word: one operand for "OLD NEW"
  // gives "NEW is required".
  if (request.error.empty() && operands.size() < operandWords.size())
    request.error = S(operandWords.at(operands.size())) + " is required";
  const GivenOptions given(parser, standardOutputIsTerminal);
  // The readers run even when an error is already set, so each must cope with missing values and
  // operands.
  for (const OptionReader& reader : CommandInfo(request.command).readers)
    if (reader.read != nullptr) reader.read(given, request);
  return request;
}
