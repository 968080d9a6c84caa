#include "cli/command_line.h"

#include <QCommandLineParser>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "cli/output_name.h"
#include "cli/picture_output.h"
#include "recording/recording_file.h"
#include "serial/tcomm_port.h"

namespace {

const QString kPort = QStringLiteral("port");
const QString kBaud = QStringLiteral("baud");
const QString kNoAutoBaud = QStringLiteral("no-auto-baud");
const QString kColors = QStringLiteral("colors");
const QString kClearDisplay = QStringLiteral("clear-display");
const QString kOutput = QStringLiteral("output");
const QString kFormat = QStringLiteral("format");
const QString kScale = QStringLiteral("scale");
const QString kRepeat = QStringLiteral("repeat");
const QString kInterval = QStringLiteral("interval");
const QString kQuiet = QStringLiteral("quiet");
const QString kHelp = QStringLiteral("help");
const QString kFrames = QStringLiteral("frames");
const QString kDuration = QStringLiteral("duration");
const QString kTrace = QStringLiteral("trace");

std::string S(const QString& text) { return text.toStdString(); }

struct CommandWord {
  const char* word;
  CliCommand command;
};
constexpr CommandWord kCommands[] = {
    {"capture", CliCommand::kCapture}, {"info", CliCommand::kInfo},
    {"ports", CliCommand::kPorts},     {"doctor", CliCommand::kDoctor},
    {"reset", CliCommand::kReset},     {"record", CliCommand::kRecord}};
constexpr char kCommandList[] = "capture, record, info, ports, doctor, reset or help";

std::optional<CliCommand> CommandNamed(const QString& word) {
  for (const CommandWord& c : kCommands)
    if (word == QLatin1String(c.word)) return c.command;
  return std::nullopt;
}

// The options of one command; --help is taken everywhere.
void AddOptions(QCommandLineParser& parser, CliCommand command) {
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOption({kHelp, {}});
  if (command == CliCommand::kPorts) return;
  parser.addOption({{QStringLiteral("p"), kPort}, {}, QStringLiteral("PORT")});
  parser.addOption({kBaud, {}, QStringLiteral("N")});
  if (command == CliCommand::kDoctor) return;
  parser.addOption({kTrace, {}, QStringLiteral("FILE")});
  parser.addOption({{QStringLiteral("q"), kQuiet}, {}});
  if (command == CliCommand::kInfo || command == CliCommand::kReset) return;
  parser.addOption({kNoAutoBaud, {}});
  parser.addOption({{QStringLiteral("c"), kColors}, {}, QStringLiteral("DEPTH")});
  parser.addOption({kClearDisplay, {}});
  parser.addOption({{QStringLiteral("o"), kOutput}, {}, QStringLiteral("FILE")});
  parser.addOption({kFormat, {}, QStringLiteral("FORMAT")});
  parser.addOption({kScale, {}, QStringLiteral("N")});
  if (command == CliCommand::kRecord) {
    parser.addOption({kFrames, {}, QStringLiteral("N")});
    parser.addOption({kDuration, {}, QStringLiteral("SECONDS")});
    return;
  }
  parser.addOption({kRepeat, {}, QStringLiteral("N")});
  parser.addOption({kInterval, {}, QStringLiteral("SECONDS")});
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
  if (request.output.empty()) return fail("--output is required");
  if (request.output == kStandardOutput) {
    if (request.repeat > 1) return fail("--output - takes one picture; --repeat needs files");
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
  if (const std::string problem = OutputFolderProblem(name->For(1)); !problem.empty())
    fail(problem);
}

// The record command's own options and its output name.
void ReadRecordOptions(const QCommandLineParser& parser, CliRequest& request) {
  auto fail = [&request](const std::string& text) {
    if (request.error.empty()) request.error = text;
  };
  if (parser.isSet(kFrames) == parser.isSet(kDuration))
    fail("record takes one of --frames N and --duration SECONDS");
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
  if (request.output.empty())
    fail("--output is required");
  else if (!RecordingFormatFor(request.output, &error))
    fail(error);
}

// The capture and info options into `request`; the first problem found is the error.
void ReadOptions(const QCommandLineParser& parser, CliRequest& request) {
  const std::function<void(const std::string&)> fail = [&request](const std::string& text) {
    if (request.error.empty()) request.error = text;
  };

  request.port = S(parser.value(kPort));
  if (request.port.empty()) fail("--port is required");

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
  request.quiet = parser.isSet(kQuiet);
  request.traceFile = S(parser.value(kTrace));
  if (parser.isSet(kTrace) && request.traceFile.empty()) fail("--trace needs a file name");
  if (request.command != CliCommand::kCapture && request.command != CliCommand::kRecord) return;

  request.autoBaudRate = !parser.isSet(kNoAutoBaud);
  request.clearDisplay = parser.isSet(kClearDisplay);
  if (parser.isSet(kColors)) {
    const QString depth = parser.value(kColors);
    if (depth == QLatin1String("auto"))
      request.colorDepthIndex.reset();
    else if (depth == QLatin1String("bw"))
      request.colorDepthIndex = 0;
    else if (depth == QLatin1String("256"))
      request.colorDepthIndex = 1;
    else if (depth == QLatin1String("4096"))
      request.colorDepthIndex = 2;
    else
      fail("--colors takes auto, bw, 256 or 4096");
  }
  if (parser.isSet(kScale) && !ParseWhole(parser.value(kScale), 1, kMaxScale, request.scale))
    fail("--scale takes a whole number from 1 to " + std::to_string(kMaxScale));
  if (request.command == CliCommand::kRecord) {
    ReadRecordOptions(parser, request);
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
  if (request.error.empty()) ReadOutput(parser, request, fail);
}

// "help" and "help COMMAND".
CliRequest HelpRequest(const QStringList& arguments) {
  CliRequest request;
  request.help = true;
  if (arguments.size() > 3) {
    request.error = "help takes at most one command";
  } else if (arguments.size() == 3) {
    const std::optional<CliCommand> command = CommandNamed(arguments.at(2));
    if (command)
      request.command = *command;
    else
      request.error = "no help for '" + S(arguments.at(2)) + "': " + kCommandList;
  }
  return request;
}

}  // namespace

CliRequest ParseCliCommandLine(const QStringList& arguments) {
  CliRequest request;
  if (arguments.size() < 2) {
    request.error = std::string("a command is required: ") + kCommandList;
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
  const std::optional<CliCommand> command = CommandNamed(word);
  if (!command) {
    request.error = "unknown command '" + S(word) + "': " + kCommandList;
    return request;
  }
  request.command = *command;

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
  if (!parser.positionalArguments().isEmpty()) {
    request.error = "unexpected argument '" + S(parser.positionalArguments().first()) + "'";
    return request;
  }
  if (request.command != CliCommand::kPorts) ReadOptions(parser, request);
  return request;
}

namespace {

constexpr char kPortOptions[] =
    "  -p, --port PORT       the serial device, e.g. /dev/ttyUSB0 or an entry of 'ports'\n"
    "  --baud N              the configured line speed (default 115200)\n";
constexpr char kTraceOption[] =
    "  --trace FILE          write every byte sent and received to FILE, one line a\n"
    "                        transfer: <seconds> <TX|RX> <baud> <hex>\n";
constexpr char kQuietOption[] =
    "  -q, --quiet           print only warnings and errors on standard error\n";

std::string CaptureHelp() {
  return std::string(
             "Usage: tarnvik-cli capture -p PORT -o FILE [OPTION]...\n"
             "Take a screenshot of the phone's display and write it to FILE.\n"
             "\n") +
         kPortOptions +
         "  -c, --colors DEPTH    auto, bw, 256 or 4096 (default auto: the depth of the display\n"
         "                        type the phone reports)\n"
         "  --clear-display       256 colours: the clear colour map instead of the tinted one\n"
         "  --no-auto-baud        keep the configured speed instead of trying 57600 and 19200\n"
         "  -o, --output FILE     FILE.bmp (24-bit bitmap) or FILE.png; - for standard output\n"
         "                        (PNG unless --format bmp); %d or %03d numbers the pictures,\n"
         "                        %% is a percent sign\n"
         "  --format png|bmp      the format of the picture (default: FILE's ending)\n"
         "  --scale N             enlarge by N whole pixels, 1 to 40 (default 1)\n"
         "  --repeat N            N captures in one BFB session, numbered by the counter\n"
         "  --interval SECONDS    wait after each picture before the next download (default 0)\n" +
         kTraceOption + kQuietOption;
}

std::string InfoHelp() {
  return std::string(
             "Usage: tarnvik-cli info -p PORT [--baud N] [-q]\n"
             "Show the phone's model and software version.\n"
             "\n") +
         kPortOptions + kTraceOption + kQuietOption;
}

std::string ResetHelp() {
  return std::string(
             "Usage: tarnvik-cli reset -p PORT [--baud N] [-q]\n"
             "Send a phone that a killed run left in BFB mode back to AT mode: a BFB ping at\n"
             "115200, 57600 and 19200 baud, then the leave frame at the speed that answered.\n"
             "Says what it found; a phone already in AT mode is left as it is.\n"
             "\n") +
         kPortOptions + kTraceOption + kQuietOption;
}

std::string RecordHelp() {
  return std::string(
             "Usage: tarnvik-cli record -p PORT (--frames N | --duration SECONDS) -o FILE\n"
             "                          [OPTION]...\n"
             "Record the display as it changes: every whole frame with its real time, in one\n"
             "stay in BFB mode. Ctrl-C, SIGTERM or SIGHUP end it with a finished file.\n"
             "\n") +
         kPortOptions +
         "  -c, --colors DEPTH    auto, bw, 256 or 4096 (default auto: the depth of the display\n"
         "                        type the phone reports)\n"
         "  --clear-display       256 colours: the clear colour map instead of the tinted one\n"
         "  --no-auto-baud        keep the configured speed instead of trying 57600 and 19200\n"
         "  -o, --output FILE     FILE.webp (lossless animation), FILE.gif, or a name with %d\n"
         "                        or %03d for numbered PNG pictures (%% a percent sign)\n"
         "  --scale N             enlarge by N whole pixels, 1 to 40 (default 1)\n"
         "  --frames N            stop after N whole frames\n"
         "  --duration SECONDS    stop with the first whole frame after SECONDS\n" +
         kTraceOption + kQuietOption;
}

std::string DoctorHelp() {
  return std::string(
             "Usage: tarnvik-cli doctor -p PORT [--baud N]\n"
             "Check step by step what a capture needs: the device, its permission, other\n"
             "programs on it, the USB adapter, the phone in AT and in BFB mode, the patch and\n"
             "the display type. One line a step: ok, or the problem and what to do. Exit 0\n"
             "when a capture would work. The phone is left in AT mode.\n"
             "\n") +
         kPortOptions;
}

constexpr char kPortsHelp[] =
    "Usage: tarnvik-cli ports\n"
    "List the serial ports this system knows, one \"<device>: <description>\" a line.\n";

constexpr char kExitStatus[] =
    "\n"
    "Exit status: 0 the whole picture arrived and was written (info: both answers read;\n"
    "doctor: a capture would work); 1 the capture or query failed, the last line says why;\n"
    "2 bad usage; 128 + the signal's number when SIGINT (130), SIGTERM (143) or SIGHUP (129)\n"
    "ended it (the phone is sent back to AT mode first).\n";

}  // namespace

std::string UsageText() {
  return std::string(
             "Usage: tarnvik-cli COMMAND [OPTION]...\n"
             "Screenshots of a Siemens phone's display over its serial data cable.\n"
             "\n"
             "Commands:\n"
             "  capture -p PORT -o FILE [OPTION]...\n"
             "                        take a screenshot and write it to FILE\n"
             "  record -p PORT (--frames N | --duration SECONDS) -o FILE [OPTION]...\n"
             "                        record the display as it changes: FILE.webp, FILE.gif\n"
             "                        or numbered PNG pictures\n"
             "  info -p PORT [--baud N]\n"
             "                        show the phone's model and software version\n"
             "  doctor -p PORT [--baud N]\n"
             "                        find out why a capture does not work\n"
             "  ports                 list the serial ports this system knows\n"
             "  reset -p PORT         send a phone left in BFB mode back to AT mode\n"
             "  help [COMMAND]        show this text, or all options of COMMAND\n"
             "\n"
             "Common options:\n") +
         kPortOptions +
         "  -o, --output FILE     capture: FILE.bmp or FILE.png, - for standard output\n"
         "  -c, --colors DEPTH    capture: auto (default), bw, 256 or 4096\n" +
         kTraceOption + kQuietOption +
         "  --help                show the help of the command before it and end\n"
         "  --version             show the version and end\n" +
         kExitStatus;
}

std::string CommandHelpText(CliCommand command) {
  switch (command) {
    case CliCommand::kCapture:
      return CaptureHelp() + kExitStatus;
    case CliCommand::kInfo:
      return InfoHelp() + kExitStatus;
    case CliCommand::kDoctor:
      return DoctorHelp() + kExitStatus;
    case CliCommand::kReset:
      return ResetHelp() + kExitStatus;
    case CliCommand::kRecord:
      return RecordHelp() + kExitStatus;
    case CliCommand::kPorts:
      return kPortsHelp;
    case CliCommand::kNone:
      break;
  }
  return UsageText();
}
