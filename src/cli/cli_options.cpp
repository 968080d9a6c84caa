/*
 * Keeps the table of option rows and works out which rows belong to a command. A row names an
 * option group, and a command takes the row when one of its readers is for that group, so Takes
 * joins this table with the command's own row. OptionsOf filters the table through Takes and
 * TakesOption searches that result, while OptionName looks at the table alone. The choices and
 * help texts that depend on colour depths, recording formats or line speeds are built first,
 * because the rows keep bare pointers into the finished strings.
 */
#include "cli/cli_options.h"

#include <string>

#include "bfb/line_speeds.h"
#include "recording/recording_file.h"
#include "screenshot/color_depth.h"

namespace {

using enum OptionId;
using enum OptionNeed;
using enum ValueKind;
using enum OptionGroup;

// --colors takes "auto" and the word of each colour depth.
std::string ColorsChoices() {
  // Starting with "auto" lets each word be added with "|" before it: words x and y give
  // "auto|x|y", and an empty table leaves "auto" alone.
  std::string choices = "auto";
  for (const ColorDepth& depth : ColorDepths()) {
    choices += '|';
    choices += depth.word;
  }
  return choices;
}
// The rows of kOptions point into this string with c_str(), as they do into the other strings down
// to kHighSpeedHelp. Objects of one source file are initialised in the order of their definitions,
// so all of them must stay above kOptions. They must stay const too: a change could move the
// characters and leave a row with a dangling pointer.
const std::string kColorsChoices = ColorsChoices();

// record's --output and --format: the recording formats' table.
std::string RecordOutputHelp() {
  // A row without an ending is skipped, as there is no file name to show for it. The comma goes
  // before each entry but the first: endings .a and .b with the briefs one and two give "FILE.a
  // (one), FILE.b (two)".
  std::string files;
  for (const RecordingFormatRow& row : RecordingFormats())
    if (row.ending != nullptr)
      files +=
          std::string(files.empty() ? "" : ", ") + "FILE" + row.ending + " (" + row.brief + ")";
  return files +
         ", a name with %d or %03d for numbered PNG pictures (%% a percent sign), or - for "
         "standard output with --format " +
         StreamFormatNames();
}
const std::string kRecordOutputHelp = RecordOutputHelp();
// The choices field wants "|" between the words, hence the separator passed here.
const std::string kStreamChoices = StreamFormatNames("|");
const std::string kStreamHelp =
    "the recording to standard output (for --output -) as a stream video tools read from a "
    "pipe: " +
    StreamFormatList();
const std::string kColorsHelp = "auto, " + ColorDepthWords() +
                                " (default auto: the depth of the display type the phone reports)";

// No fixed word comes first here, unlike in ColorsChoices, so the separator is added only once
// something is in the string: speeds 115200 and 230400 would give "115200|230400", and no offered
// speed gives an empty string.
std::string HighSpeedChoices() {
  std::string choices;
  for (const LineSpeed* speed : OfferedHighSpeeds()) {
    if (!choices.empty()) choices += '|';
    choices += std::to_string(speed->baud);
  }
  return choices;
}

// --high-speed: the speeds of the line speeds' table that a speed frame asks for.
const std::string kHighSpeedChoices = HighSpeedChoices();
// The list of speeds comes from the same call as the choices, so the two agree. The default 115200
// is typed into the text and has to be kept in step with CliRequest::highSpeed by hand.
const std::string kHighSpeedHelp =
    "the line speed asked for in BFB mode: " + SpeedList(OfferedHighSpeeds(), "or") +
    " (default 115200; a phone or cable that does not take it goes on at 115200; a phone "
    "left in BFB mode is looked for at that speed first)";

// The order of the rows is the order in which OptionsOf hands them out. An id may have several
// rows, but a command must match just one of them, or AddOptions would add the same name to the
// parser twice. Rows of one id share their long name, since OptionName returns the first it finds.
// A kOneOf row needs a value name, because MissingOption puts it in its message. kNumber also
// stands for typed text such as KEYS and PATHS: it only means that there is nothing to complete.
const CliOption kOptions[] = {
    {kPort, "port", 'p', "PORT", kDevice, nullptr, kPortLine, kFoundWhenMissing,
     "the serial device, e.g. /dev/ttyUSB0 or an entry of 'ports' (default: $TARNVIK_PORT, "
     "else the one USB, Bluetooth or virtual phone port, else the one built-in port)"},
    {kBaud, "baud", 0, "N", kNumber, nullptr, kPortLine, kOptional,
     "the configured line speed (default 115200)"},
    {kColors, "colors", 'c', "DEPTH", kWord, kColorsChoices.c_str(), kPicture, kOptional,
     kColorsHelp.c_str()},
    {kHighSpeed, "high-speed", 0, "BAUD", kWord, kHighSpeedChoices.c_str(), OptionGroup::kBfbSpeed,
     kOptional, kHighSpeedHelp.c_str()},
    {kClearDisplay, "clear-display", 0, nullptr, kSwitch, nullptr, kPicture, kOptional,
     "256 colours: the clear colour map instead of the tinted one"},
    {kNoAutoBaud, "no-auto-baud", 0, nullptr, kSwitch, nullptr, kPicture, kOptional,
     "keep the configured speed instead of trying 57600 and 19200"},
    {kOutput, "output", 'o', "FILE", kFile, nullptr, kCaptureOutput, kRequired,
     "FILE.bmp (24-bit bitmap) or FILE.png; - for standard output "
     "(PNG unless --format bmp); %d or %03d numbers the pictures, "
     "%% is a percent sign"},
    {kOutput, "output", 'o', "FILE", kFile, nullptr, kRecording, kRequired,
     kRecordOutputHelp.c_str()},
    {kOutput, "output", 'o', "FOLDER", kFile, nullptr, kTourFolder, kRequired,
     "the folder for the pictures, index.html and tour.json (made when missing)"},
    {kOutput, "output", 'o', "FOLDER", kFile, nullptr, kExplore, kRequired,
     "the folder for the atlas: a picture a screen, atlas.json, index.html, atlas.dot and "
     "tour.txt (made when missing)"},
    {kOutput, "output", 'o', "FOLDER", kFile, nullptr, kCompare, kRequired,
     "the folder for compare.json, a difference picture a changed screen and index.html "
     "(made when missing)"},
    {kFormat, "format", 0, "FORMAT", kWord, "png|bmp", kCaptureOutput, kOptional,
     "the format of the picture (default: FILE's ending)"},
    {kFormat, "format", 0, "FORMAT", kWord, kStreamChoices.c_str(), kRecording, kOptional,
     kStreamHelp.c_str()},
    {kForce, "force", 0, nullptr, kSwitch, nullptr, kRecording, kOptional,
     "write over the pictures and frames.txt of an earlier recording with numbered pictures"},
    {kScale, "scale", 0, "N", kNumber, nullptr, kPicture, kOptional,
     "enlarge by N whole pixels, 1 to 40 (default 1)"},
    {kRepeat, "repeat", 0, "N", kNumber, nullptr, kCaptureOutput, kOptional,
     "N captures in one BFB session, numbered by the counter"},
    {kInterval, "interval", 0, "SECONDS", kNumber, nullptr, kCaptureOutput, kOptional,
     "wait after each picture before the next download (default 0)"},
    {kFrames, "frames", 0, "N", kNumber, nullptr, kRecording, kOneOf, "stop after N whole frames"},
    {kDuration, "duration", 0, "SECONDS", kNumber, nullptr, kRecording, kOneOf,
     "stop with the first whole frame after SECONDS"},
    {kKeys, "keys", 0, "KEYS", kNumber, nullptr, kCaptureKeys, kOptional,
     "press KEYS on the phone first (see 'help keys')"},
    {kKeys, "keys", 0, "KEYS", kNumber, nullptr, kExplore, kOptional,
     "the keys tried on every screen, single keys (default ^V<>[]MCE: up, down, left, right, "
     "the soft keys, menu, clear, end); never S, P, L or R"},
    {kAvoid, "avoid", 0, "PATHS", kNumber, nullptr, kExplore, kOptional,
     "never enter the screens these keys lead to from the idle screen (a comma list: M>V,M<)"},
    {kDepth, "depth", 0, "N", kNumber, nullptr, kExplore, kOptional,
     "try no moves of screens N keys deep (default: no bound)"},
    {kMaxScreens, "max-screens", 0, "N", kNumber, nullptr, kExplore, kOptional,
     "stop at N screens (default 500)"},
    {kMinutes, "minutes", 0, "M", kNumber, nullptr, kExplore, kOptional,
     "stop after M minutes (default: no bound)"},
    {kLearn, "learn", 0, "MS", kNumber, nullptr, kExplore, kOptional,
     "watch each new screen MS milliseconds for what moves by itself, the idle screen three "
     "times as long (default 1000)"},
    {kSettle, "settle", 0, "MS", kNumber, nullptr, kExplore, kOptional,
     "wait MS milliseconds after keys before the picture (default 200)"},
    {kResume, "resume", 0, "FOLDER", kFile, nullptr, kExplore, kOptional,
     "go on from the atlas an earlier exploration left unfinished in FOLDER"},
    {kHold, "hold", 0, "T", kNumber, nullptr, kKeyTiming, kOptional,
     "hold each key T tenths of a second, 0 to 255 (default 1)"},
    {kPause, "pause", 0, "P", kNumber, nullptr, kKeyTiming, kOptional,
     "pause P tenths of a second after each key, 0 to 255 (default 1)"},
    {kSettle, "settle", 0, "MS", kNumber, nullptr, kTourFolder, kOptional,
     "wait MS milliseconds after a step's keys before its picture (default 0)"},
    {kTrace, "trace", 0, "FILE", kFile, nullptr, kWireTrace, kOptional,
     "write every byte sent and received to FILE, one line a "
     "transfer: <seconds> <TX|RX> <baud> <hex>"},
    {kQuiet, "quiet", 'q', nullptr, kSwitch, nullptr, kQuietRun, kOptional,
     "print only warnings and errors on standard error"},
    {kSpeeds, "speeds", 0, nullptr, kSwitch, nullptr, kDoctorOptions, kOptional,
     "also try each line speed of BFB mode (--high-speed's) with a few picture blocks at each, "
     "and say which hold"},
    {kReport, "report", 0, "FILE", kFile, nullptr, kDoctorOptions, kOptional,
     "also write a report to attach to a bug report: the system, the port, every step, the "
     "speeds (--speeds is implied) and the wire trace, without your home folder or user name"},
    {kJson, "json", 0, nullptr, kSwitch, nullptr, kJsonAnswer, kOptional,
     "print the answer as one JSON value (see the man page for its keys)"},
    {kHelp, "help", 0, nullptr, kSwitch, nullptr, kEveryCommand, kOptional,
     "show this help and end"},
};

}  // namespace

// The span covers a static array, so pointers to its rows stay valid for the whole run.
std::span<const CliOption> CliOptions() { return kOptions; }

// Decides by group, not by option id: giving a command a reader for a group gives it all of that
// group's rows at once, and a row whose group none of its readers has is unknown to its parser.
bool Takes(const CliCommandInfo& command, const CliOption& option) {
  // --help is in this group. It needs no reader, since ParseCliCommandLine looks at it itself.
  if (option.group == OptionGroup::kEveryCommand) return true;
  for (const OptionReader& reader : command.readers)
    if (reader.read != nullptr && reader.group == option.group &&
        reader.group != OptionGroup::kOperand)
      return true;
  return false;
}

// The pointers lead into kOptions, so they outlast the vector, which is built anew by each call.
std::vector<const CliOption*> OptionsOf(CliCommand command) {
  std::vector<const CliOption*> options;
  // kNone has no row for CommandInfo to return, so it must leave here; it does not even get
  // --help.
  if (command == CliCommand::kNone) return options;
  for (const CliOption& option : kOptions)
    if (Takes(CommandInfo(command), option)) options.push_back(&option);
  return options;
}

// Being in the table is not enough: kForce gives true only for a command with a kRecording reader.
// kNone takes nothing.
bool TakesOption(CliCommand command, OptionId id) {
  for (const CliOption* option : OptionsOf(command))
    if (option->id == id) return true;
  return false;
}

// Stops at the first row of the id. kOutput has five rows, each named "output", so it does not
// matter which is found. An id without a row gives an empty string, not null.
const char* OptionName(OptionId id) {
  for (const CliOption& option : kOptions)
    if (option.id == id) return option.name;
  return "";
}
