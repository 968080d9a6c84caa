#pragma once
// The options of tarnvik-cli come in groups, each read and checked into the request by one
// function. A command names the groups it takes as a list of readers, in the order they run:
// that list is both which options the command takes and how it reads them, so the two cannot
// part. The groups several commands share are here; a command's own group and its reader live
// in the command's file.

#include <string>
#include <vector>

#include "cli/option_id.h"

class QCommandLineParser;
struct CliRequest;

// What the option rows of cli_options.h are grouped by.
enum class OptionGroup {
  kOperand,        // no option: the reader takes the command's operand
  kEveryCommand,   // --help
  kPortLine,       // the port and its speed; a command taking them has its port chosen
  kBfbSpeed,       // the line speed asked for in BFB mode
  kQuietRun,       // --quiet
  kWireTrace,      // --trace
  kJsonAnswer,     // --json
  kPicture,        // how a picture is downloaded and enlarged
  kKeyTiming,      // how long a key is held, and the pause after it
  kCaptureKeys,    // capture's --keys
  kCaptureOutput,  // capture's file, its format and the series
  kRecording,      // record's file or stream and its length
  kTourFolder,     // tour's folder and its wait
  kDoctorOptions,  // doctor's --speeds and --report
  kExplore,        // explore's folder, keys, bounds and waits
  kCompare,        // compare's folder
};

// The options of one command line as the parser found them, for the readers.
class GivenOptions {
 public:
  GivenOptions(const QCommandLineParser& parser, bool standardOutputIsTerminal)
      : parser_(parser), standardOutputIsTerminal_(standardOutputIsTerminal) {}

  bool IsSet(OptionId id) const;
  // The option's value; empty when it was not given.
  std::string Value(OptionId id) const;
  // The command's operand ("KEYS", "TOURFILE"); empty when there is none.
  std::string Operand() const;
  // The command's operands in order, for a command that takes several ("OLD NEW").
  std::vector<std::string> Operands() const;
  // "--output -" is refused then: picture or video bytes would garble the terminal.
  bool StandardOutputIsTerminal() const { return standardOutputIsTerminal_; }

 private:
  const QCommandLineParser& parser_;
  bool standardOutputIsTerminal_;
};

// Reads one group into the request. A problem is recorded with Refuse; the reader goes on
// with what it can still check, the first problem being the one reported.
using ReadOptionsFunction = void (*)(const GivenOptions& given, CliRequest& request);

struct OptionReader {
  OptionGroup group;
  ReadOptionsFunction read = nullptr;
};

// Records `problem` as the request's error unless an earlier one was found.
void Refuse(CliRequest& request, const std::string& problem);
// Whether `text` is a whole number from `low` to `high`, which then goes into `value`.
bool ParseWhole(const std::string& text, int low, int high, int& value);
// `text` as a number; `ok` false and 0 when it is none.
double ParseNumber(const std::string& text, bool& ok);

void ReadPortLine(const GivenOptions& given, CliRequest& request);
void ReadQuiet(const GivenOptions& given, CliRequest& request);
void ReadTrace(const GivenOptions& given, CliRequest& request);
void ReadJson(const GivenOptions& given, CliRequest& request);
void ReadPicture(const GivenOptions& given, CliRequest& request);
void ReadKeyTiming(const GivenOptions& given, CliRequest& request);
void ReadHighSpeed(const GivenOptions& given, CliRequest& request);

inline constexpr OptionReader kReadPortLine{OptionGroup::kPortLine, ReadPortLine};
inline constexpr OptionReader kReadQuiet{OptionGroup::kQuietRun, ReadQuiet};
inline constexpr OptionReader kReadTrace{OptionGroup::kWireTrace, ReadTrace};
inline constexpr OptionReader kReadJson{OptionGroup::kJsonAnswer, ReadJson};
inline constexpr OptionReader kReadPicture{OptionGroup::kPicture, ReadPicture};
inline constexpr OptionReader kReadKeyTiming{OptionGroup::kKeyTiming, ReadKeyTiming};
inline constexpr OptionReader kReadHighSpeed{OptionGroup::kBfbSpeed, ReadHighSpeed};
