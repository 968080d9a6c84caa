#include "cli/command_line.h"

#include <QCommandLineParser>
#include <cmath>
#include <vector>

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
const QString kScale = QStringLiteral("scale");
const QString kRepeat = QStringLiteral("repeat");
const QString kInterval = QStringLiteral("interval");
const QString kHelp = QStringLiteral("help");
const QString kFrames = QStringLiteral("frames");
const QString kDuration = QStringLiteral("duration");
const QString kTrace = QStringLiteral("trace");

std::string S(const QString& text) { return text.toStdString(); }

// The options of one command; --help is taken everywhere.
void AddOptions(QCommandLineParser& parser, CliCommand command) {
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOption({kHelp, {}});
  if (command == CliCommand::kPorts) return;
  parser.addOption({kPort, {}, QStringLiteral("PORT")});
  parser.addOption({kBaud, {}, QStringLiteral("N")});
  parser.addOption({kTrace, {}, QStringLiteral("FILE")});
  if (command == CliCommand::kInfo || command == CliCommand::kReset) return;
  parser.addOption({kNoAutoBaud, {}});
  parser.addOption({kColors, {}, QStringLiteral("DEPTH")});
  parser.addOption({kClearDisplay, {}});
  parser.addOption({kOutput, {}, QStringLiteral("FILE")});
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
  auto fail = [&request](const std::string& text) {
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
  request.traceFile = S(parser.value(kTrace));
  if (parser.isSet(kTrace) && request.traceFile.empty()) fail("--trace needs a file name");
  if (request.command != CliCommand::kCapture && request.command != CliCommand::kRecord) return;

  request.autoBaudRate = !parser.isSet(kNoAutoBaud);
  request.clearDisplay = parser.isSet(kClearDisplay);
  if (parser.isSet(kColors)) {
    const QString depth = parser.value(kColors);
    if (depth == QLatin1String("bw"))
      request.colorDepthIndex = 0;
    else if (depth == QLatin1String("256"))
      request.colorDepthIndex = 1;
    else if (depth == QLatin1String("4096"))
      request.colorDepthIndex = 2;
    else
      fail("--colors takes bw, 256 or 4096");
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

  request.output = S(parser.value(kOutput));
  if (request.output.empty()) {
    fail("--output is required");
  } else {
    if (!PictureFileFormatFor(request.output))
      fail("--output must name a .bmp or a .png file");
    else if (request.repeat > 1 && request.output.find("%d") == std::string::npos)
      fail("with --repeat, the --output name needs a %d for the number of the capture");
  }
}

}  // namespace

CliRequest ParseCliCommandLine(const QStringList& arguments) {
  CliRequest request;
  if (arguments.size() < 2) {
    request.error = "a command is required: capture, record, info, ports or reset";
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
  if (word == QLatin1String("capture"))
    request.command = CliCommand::kCapture;
  else if (word == QLatin1String("info"))
    request.command = CliCommand::kInfo;
  else if (word == QLatin1String("ports"))
    request.command = CliCommand::kPorts;
  else if (word == QLatin1String("record"))
    request.command = CliCommand::kRecord;
  else if (word == QLatin1String("reset"))
    request.command = CliCommand::kReset;
  else {
    request.error = "unknown command '" + S(word) + "': capture, record, info, ports or reset";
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
  if (!parser.positionalArguments().isEmpty()) {
    request.error = "unexpected argument '" + S(parser.positionalArguments().first()) + "'";
    return request;
  }
  if (request.command != CliCommand::kPorts) ReadOptions(parser, request);
  return request;
}

std::string UsageText() {
  return "Usage: tarnvik-cli COMMAND [OPTION]...\n"
         "Screenshots of a Siemens phone's display over its serial data cable.\n"
         "\n"
         "Commands:\n"
         "  capture --port PORT --output FILE [OPTION]...\n"
         "                        take a screenshot and write it to FILE\n"
         "  record --port PORT (--frames N | --duration SECONDS) --output FILE [OPTION]...\n"
         "                        record the display as it changes, every whole frame with\n"
         "                        its time: FILE.webp (lossless), FILE.gif, or a name with\n"
         "                        %d or %03d for numbered PNG pictures\n"
         "  info --port PORT [--baud N]\n"
         "                        show the phone's model and software version\n"
         "  ports                 list the serial ports this system knows\n"
         "  reset --port PORT     send a phone left in BFB mode back to AT mode\n"
         "\n"
         "Options of capture, info and reset:\n"
         "  --port PORT           the serial device, e.g. /dev/ttyUSB0 or an entry of 'ports'\n"
         "  --baud N              the configured line speed (default 115200)\n"
         "  --trace FILE          write every byte sent and received to FILE, one line a\n"
         "                        transfer: <seconds> <TX|RX> <baud> <hex> (also reset)\n"
         "Options of capture:\n"
         "  --colors bw|256|4096  colour depth of the phone's display (default bw)\n"
         "  --clear-display       256 colours: the clear colour map instead of the tinted one\n"
         "  --no-auto-baud        keep the configured speed instead of trying 57600 and 19200\n"
         "  --output FILE         FILE.bmp (24-bit bitmap) or FILE.png\n"
         "  --scale N             enlarge by N whole pixels, 1 to 40 (default 1)\n"
         "  --repeat N            N captures in one BFB session; %d in FILE becomes 1..N\n"
         "  --interval SECONDS    wait after each picture before the next download (default 0)\n"
         "Options of record (also --port, --baud, --trace, --colors, --clear-display,\n"
         "--no-auto-baud and --scale as above):\n"
         "  --output FILE         FILE.webp, FILE.gif, or numbered PNGs (FILE-%03d.png)\n"
         "  --frames N            stop after N whole frames\n"
         "  --duration SECONDS    stop with the first whole frame after SECONDS\n"
         "\n"
         "  --help                show this text and end\n"
         "  --version             show the version and end\n"
         "\n"
         "Exit status: 0 the whole picture arrived and was written (info: both answers read);\n"
         "1 the capture or query failed, the last line says why; 2 bad usage;\n"
         "130 interrupted by Ctrl-C (the phone is sent back to AT mode first).\n";
}
