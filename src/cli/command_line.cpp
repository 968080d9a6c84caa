#include "cli/command_line.h"

#include <QCommandLineParser>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "bfb/line_speeds.h"
#include "cli/output_name.h"
#include "cli/picture_output.h"
#include "recording/numbered_name.h"
#include "recording/png_sequence_sink.h"
#include "recording/recording_file.h"
#include "serial/keypad_keys.h"
#include "serial/tcomm_port.h"

namespace {

// The long names as the parser knows them.
QString Name(OptionId id) { return QString::fromLatin1(OptionName(id)); }
const QString kPort = Name(OptionId::kPort);
const QString kBaud = Name(OptionId::kBaud);
const QString kNoAutoBaud = Name(OptionId::kNoAutoBaud);
const QString kColors = Name(OptionId::kColors);
const QString kClearDisplay = Name(OptionId::kClearDisplay);
const QString kOutput = Name(OptionId::kOutput);
const QString kFormat = Name(OptionId::kFormat);
const QString kScale = Name(OptionId::kScale);
const QString kRepeat = Name(OptionId::kRepeat);
const QString kInterval = Name(OptionId::kInterval);
const QString kQuiet = Name(OptionId::kQuiet);
const QString kHelp = Name(OptionId::kHelp);
const QString kFrames = Name(OptionId::kFrames);
const QString kDuration = Name(OptionId::kDuration);
const QString kTrace = Name(OptionId::kTrace);
const QString kKeys = Name(OptionId::kKeys);
const QString kHold = Name(OptionId::kHold);
const QString kPause = Name(OptionId::kPause);
const QString kSettle = Name(OptionId::kSettle);
const QString kJson = Name(OptionId::kJson);
const QString kForce = Name(OptionId::kForce);
const QString kHighSpeed = Name(OptionId::kHighSpeed);

std::string S(const QString& text) { return text.toStdString(); }

// The options of one command, as the table lists them.
void AddOptions(QCommandLineParser& parser, CliCommand command) {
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

bool ParseWhole(const QString& text, int low, int high, int& value) {
  bool ok = false;
  const int number = text.toInt(&ok, 10);
  if (!ok || number < low || number > high) return false;
  value = number;
  return true;
}

// --output and --format: the name, its counter, its format, and a folder to write into.
void ReadOutput(const QCommandLineParser& parser, CliRequest& request,
                bool standardOutputIsTerminal,
                const std::function<void(const std::string&)>& fail) {
  std::optional<PictureFileFormat> format;
  if (parser.isSet(kFormat)) {
    const QString name = parser.value(kFormat);
    if (name == QLatin1String("png"))
      format = PictureFileFormat::kPng;
    else if (name == QLatin1String("bmp"))
      format = PictureFileFormat::kBmp;
    else
      return fail("--format takes png or bmp");
  }
  request.output = S(parser.value(kOutput));
  if (request.output.empty()) return fail("--output needs a file name");
  if (request.output == kStandardOutput) {
    if (request.repeat > 1) return fail("--output - takes one picture; --repeat needs files");
    // Picture bytes would garble the terminal and help nobody.
    if (standardOutputIsTerminal)
      return fail("standard output is a terminal; redirect it or name a file");
    request.format = format.value_or(PictureFileFormat::kPng);
    return;
  }
  const std::optional<PictureFileFormat> named = PictureFileFormatFor(request.output);
  if (!named) return fail("--output must name a .bmp or a .png file, or - for standard output");
  if (format && *format != *named)
    return fail("--format " + S(parser.value(kFormat)) + " does not match the --output name");
  request.format = *named;
  std::string error;
  const std::optional<OutputName> name = OutputName::Parse(request.output, request.repeat, &error);
  if (!name) return fail(error);
  // Every picture of a series lands in the same folder: the first name stands for all.
  if (const std::string problem = OutputFileProblem(name->For(1)); !problem.empty()) fail(problem);
}

// The record command's own options and its output name.
void ReadRecordOptions(const QCommandLineParser& parser, CliRequest& request,
                       bool standardOutputIsTerminal) {
  auto fail = [&request](const std::string& text) {
    if (request.error.empty()) request.error = text;
  };
  if (parser.isSet(kFrames) && !ParseWhole(parser.value(kFrames), 1, 1000000, request.frames))
    fail("--frames takes a whole number from 1 to 1000000");
  if (parser.isSet(kDuration)) {
    bool ok = false;
    request.durationSeconds = parser.value(kDuration).toDouble(&ok);
    if (!ok || !std::isfinite(request.durationSeconds) || request.durationSeconds <= 0 ||
        request.durationSeconds > 86400)
      fail("--duration takes a number of seconds above 0, up to 86400");
  }
  request.output = S(parser.value(kOutput));
  std::string error;
  if (request.output.empty()) {
    fail("--output needs a file name");
  } else if (request.output == kStandardOutput) {
    // A stream has no name to take its format from.
    if (!parser.isSet(kFormat)) fail("--output - takes --format " + StreamFormatNames());
    request.streamFormat = S(parser.value(kFormat));
    if (!IsStreamFormat(request.streamFormat))
      fail("--format " + request.streamFormat + ": " + StreamFormatAdvice(request.streamFormat));
    // A video stream would garble the terminal, as a picture would.
    if (standardOutputIsTerminal) fail("standard output is a terminal; redirect it or name a file");
  } else if (parser.isSet(kFormat)) {
    fail("--format is for --output -; a file's name gives its format");
  } else if (!RecordingFormatFor(request.output, &error)) {
    fail(error);
  } else if (const std::string problem = OutputFileProblem(request.output); !problem.empty()) {
    fail(problem);
  } else if (const auto numbered = NumberedName::Parse(request.output);
             numbered && !parser.isSet(kForce)) {
    // frames.txt is not in the name the user gave: another series in the folder has one too.
    if (const std::string earlier = EarlierSequenceFile(*numbered); !earlier.empty())
      fail("\"" + earlier +
           "\" exists: an earlier recording's; give another name or folder, or --force to "
           "write over it");
  }
}

// --hold and --pause, and the keys themselves (keys' KEYS, capture's --keys): all checked
// here, so that nothing reaches the phone when one is wrong.
void ReadKeyOptions(const QCommandLineParser& parser, CliRequest& request,
                    const std::function<void(const std::string&)>& fail) {
  if (parser.isSet(kHold) && !ParseWhole(parser.value(kHold), 0, 255, request.keyTiming.holdTenths))
    fail("--hold takes tenths of a second from 0 to 255");
  if (parser.isSet(kPause) &&
      !ParseWhole(parser.value(kPause), 0, 255, request.keyTiming.pauseTenths))
    fail("--pause takes tenths of a second from 0 to 255");
  if (request.command == CliCommand::kTour) return;
  request.keys = request.command == CliCommand::kKeys ? S(parser.positionalArguments().value(0))
                                                      : S(parser.value(kKeys));
  if (request.command == CliCommand::kKeys && request.keys.empty())
    return fail("keys needs the KEYS to press");
  if (const KeysCheck check = CheckKeys(request.keys); !check.valid) fail(check.error);
}

// The tour's wait, its folder and its file, which is read and checked here.
void ReadTourOptions(const QCommandLineParser& parser, CliRequest& request,
                     const std::function<void(const std::string&)>& fail) {
  if (parser.isSet(kSettle) && !ParseWhole(parser.value(kSettle), 0, 60000, request.settleMs))
    fail("--settle takes milliseconds from 0 to 60000");
  request.output = S(parser.value(kOutput));
  if (request.output.empty()) return fail("--output needs a folder name");
  if (!request.error.empty()) return;
  const TourFile tour = ReadTourFile(S(parser.positionalArguments().value(0)));
  if (!tour.error.empty()) return fail(tour.error);
  request.tour = tour.steps;
}

// The capture and info options into `request`; the first problem found is the error.
void ReadOptions(const QCommandLineParser& parser, CliRequest& request,
                 bool standardOutputIsTerminal) {
  const std::function<void(const std::string&)> fail = [&request](const std::string& text) {
    if (request.error.empty()) request.error = text;
  };

  request.port = S(parser.value(kPort));
  if (parser.isSet(kPort) && request.port.empty()) fail("--port needs a device name");

  if (parser.isSet(kBaud)) {
    std::vector<std::string> rates;
    TCommPort::FillBaudRateList(rates);
    request.baudRate = S(parser.value(kBaud));
    bool known = false;
    std::string choices;
    for (const std::string& rate : rates) {
      known = known || rate == request.baudRate;
      choices += (choices.empty() ? "" : ", ") + rate;
    }
    if (!known) fail("--baud takes one of " + choices);
  }
  if (request.command == CliCommand::kDoctor) return;
  if (parser.isSet(kHighSpeed)) {
    bool ok = false;
    const int speed = parser.value(kHighSpeed).toInt(&ok);
    const LineSpeed* const row = ok ? LineSpeedFor(speed) : nullptr;
    if (row == nullptr || row->speedFrame.empty())
      fail("--high-speed takes " + SpeedList(OfferedHighSpeeds(), "or"));
    else
      request.highSpeed = speed;
  }
  request.quiet = parser.isSet(kQuiet);
  request.traceFile = S(parser.value(kTrace));
  if (parser.isSet(kTrace) && request.traceFile.empty()) fail("--trace needs a file name");
  if (!request.traceFile.empty())
    if (const std::string problem = OutputFileProblem(request.traceFile, "--trace");
        !problem.empty())
      fail(problem);
  if (request.command == CliCommand::kKeys || request.command == CliCommand::kCapture ||
      request.command == CliCommand::kTour)
    ReadKeyOptions(parser, request, fail);
  if (request.command != CliCommand::kCapture && request.command != CliCommand::kRecord &&
      request.command != CliCommand::kTour)
    return;

  request.autoBaudRate = !parser.isSet(kNoAutoBaud);
  request.clearDisplay = parser.isSet(kClearDisplay);
  if (parser.isSet(kColors)) {
    const std::string depth = S(parser.value(kColors));
    request.colorDepth = ColorDepthForWord(depth);
    if (depth != "auto" && !request.colorDepth) fail("--colors takes auto, " + ColorDepthWords());
  }
  if (parser.isSet(kScale) && !ParseWhole(parser.value(kScale), 1, kMaxScale, request.scale))
    fail("--scale takes a whole number from 1 to " + std::to_string(kMaxScale));
  if (request.command == CliCommand::kRecord) {
    ReadRecordOptions(parser, request, standardOutputIsTerminal);
    return;
  }
  if (request.command == CliCommand::kTour) {
    ReadTourOptions(parser, request, fail);
    return;
  }
  if (parser.isSet(kRepeat) && !ParseWhole(parser.value(kRepeat), 1, 1000000, request.repeat))
    fail("--repeat takes a whole number from 1 to 1000000");
  if (parser.isSet(kInterval)) {
    bool ok = false;
    request.intervalSeconds = parser.value(kInterval).toDouble(&ok);
    if (!ok || !std::isfinite(request.intervalSeconds) || request.intervalSeconds < 0 ||
        request.intervalSeconds > 86400)
      fail("--interval takes a number of seconds from 0 to 86400");
  }
  // Last: the folder is looked at only when the rest of the line made sense.
  if (request.error.empty()) ReadOutput(parser, request, standardOutputIsTerminal, fail);
}

// "help" and "help COMMAND".
CliRequest HelpRequest(const QStringList& arguments) {
  CliRequest request;
  request.help = true;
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
  QStringList rest = arguments.mid(2);
  rest.prepend(arguments.at(0));
  if (!parser.parse(rest)) {
    request.error = S(parser.errorText());
    return request;
  }
  if (parser.isSet(kHelp)) {
    request.help = true;
    return request;
  }
  const QStringList operands = parser.positionalArguments();
  const char* const operand = CommandInfo(request.command).operand;
  if (operands.size() > (operand != nullptr ? 1 : 0)) {
    request.error = "unexpected argument '" + S(operands.last()) + "'";
    return request;
  }
  request.error = MissingOption(parser, request.command);
  if (request.error.empty() && operand != nullptr && operands.isEmpty())
    request.error = std::string(operand) + " is required";
  request.json = TakesOption(request.command, OptionId::kJson) && parser.isSet(kJson);
  if (request.command != CliCommand::kPorts) ReadOptions(parser, request, standardOutputIsTerminal);
  return request;
}
