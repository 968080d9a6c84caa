/*
 * Turns the parsed command line into a checked CliRequest, one reader for each group of options.
 * GivenOptions looks values up by OptionId, and the readers report problems through Refuse instead
 * of stopping, so later options are still read after a bad one. Options left out mostly keep the
 * defaults already in the request.
 */
#include "cli/option_readers.h"

#include <QString>

#include "bfb/line_speeds.h"

#include <QCommandLineParser>
#include <vector>

#include "cli/command_line.h"
#include "cli/picture_output.h"
#include "serial/tcomm_port.h"

namespace {

QString Name(OptionId id) { return QString::fromLatin1(OptionName(id)); }

}  // namespace

bool GivenOptions::IsSet(OptionId id) const { return parser_.isSet(Name(id)); }

std::string GivenOptions::Value(OptionId id) const { return parser_.value(Name(id)).toStdString(); }

std::string GivenOptions::Operand() const {
  // QList's value(0) yields an empty string when there is no operand, where at(0) would need one
  // to exist.
  return parser_.positionalArguments().value(0).toStdString();
}

std::vector<std::string> GivenOptions::Operands() const {
  std::vector<std::string> operands;
  for (const QString& operand : parser_.positionalArguments())
    operands.push_back(operand.toStdString());
  return operands;
}

void Refuse(CliRequest& request, const std::string& problem) {
  // Keeps the first problem, so the order of the readers and of the checks in them decides which
  // message the user sees.
  if (request.error.empty()) request.error = problem;
}

bool ParseWhole(const std::string& text, int low, int high, int& value) {
  bool ok = false;
  // Base 10 is fixed, so "010" is 10 and "0x10" is refused. A number too large for int clears ok
  // as well.
  const int number = QString::fromStdString(text).toInt(&ok, 10);
  if (!ok || number < low || number > high) return false;
  // Reached only by a number in range, so callers can pass a field holding its default and find it
  // unchanged after a refusal.
  value = number;
  return true;
}

double ParseNumber(const std::string& text, bool& ok) {
  return QString::fromStdString(text).toDouble(&ok);
}

void ReadPortLine(const GivenOptions& given, CliRequest& request) {
  request.port = given.Value(OptionId::kPort);
  if (given.IsSet(OptionId::kPort) && request.port.empty())
    Refuse(request, "--port needs a device name");

  if (given.IsSet(OptionId::kBaud)) {
    std::vector<std::string> rates;
    TCommPort::FillBaudRateList(rates);
    request.baudRate = given.Value(OptionId::kBaud);
    bool known = false;
    std::string choices;
    for (const std::string& rate : rates) {
      // Compared as text, so the rate must be spelled as in the list; the same loop collects the
      // choices for the message.
      known = known || rate == request.baudRate;
      choices += (choices.empty() ? "" : ", ") + rate;
    }
    if (!known) Refuse(request, "--baud takes one of " + choices);
  }
}

void ReadHighSpeed(const GivenOptions& given, CliRequest& request) {
  if (!given.IsSet(OptionId::kHighSpeed)) return;
  bool ok = false;
  const int speed = QString::fromStdString(given.Value(OptionId::kHighSpeed)).toInt(&ok);
  // Three cases are refused: text that is no number, a speed without a row, and a row without a
  // speedFrame. The request then keeps its earlier speed.
  const LineSpeed* const row = ok ? LineSpeedFor(speed) : nullptr;
  if (row == nullptr || row->speedFrame.empty())
    Refuse(request, "--high-speed takes " + SpeedList(OfferedHighSpeeds(), "or"));
  else
    request.highSpeed = speed;
}

void ReadQuiet(const GivenOptions& given, CliRequest& request) {
  request.quiet = given.IsSet(OptionId::kQuiet);
}

void ReadTrace(const GivenOptions& given, CliRequest& request) {
  request.traceFile = given.Value(OptionId::kTrace);
  if (given.IsSet(OptionId::kTrace) && request.traceFile.empty())
    Refuse(request, "--trace needs a file name");
  // Runs only with a name, since OutputFileProblem briefly creates a file in the target folder to
  // test it.
  if (!request.traceFile.empty())
    if (const std::string problem = OutputFileProblem(request.traceFile, "--trace");
        !problem.empty())
      Refuse(request, problem);
}

void ReadJson(const GivenOptions& given, CliRequest& request) {
  request.json = given.IsSet(OptionId::kJson);
}

void ReadPicture(const GivenOptions& given, CliRequest& request) {
  request.autoBaudRate = !given.IsSet(OptionId::kNoAutoBaud);
  request.clearDisplay = given.IsSet(OptionId::kClearDisplay);
  if (given.IsSet(OptionId::kColors)) {
    const std::string depth = given.Value(OptionId::kColors);
    request.colorDepth = ColorDepthForWord(depth);
    // "auto" is let through even if it yields no depth; for other words an empty result means an
    // unknown word.
    if (depth != "auto" && !request.colorDepth)
      Refuse(request, "--colors takes auto, " + ColorDepthWords());
  }
  if (given.IsSet(OptionId::kScale) &&
      !ParseWhole(given.Value(OptionId::kScale), 1, kMaxScale, request.scale))
    Refuse(request, "--scale takes a whole number from 1 to " + std::to_string(kMaxScale));
}

void ReadKeyTiming(const GivenOptions& given, CliRequest& request) {
  // ReadExploreOptions sets a lower limit on this hold time afterwards, so this reader belongs
  // before it.
  if (given.IsSet(OptionId::kHold) &&
      !ParseWhole(given.Value(OptionId::kHold), 0, 255, request.keyTiming.holdTenths))
    Refuse(request, "--hold takes tenths of a second from 0 to 255");
  if (given.IsSet(OptionId::kPause) &&
      !ParseWhole(given.Value(OptionId::kPause), 0, 255, request.keyTiming.pauseTenths))
    Refuse(request, "--pause takes tenths of a second from 0 to 255");
}
