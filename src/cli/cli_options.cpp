#include "cli/cli_options.h"

#include <string>

#include "bfb/line_speeds.h"
#include "recording/recording_file.h"
#include "screenshot/color_depth.h"

namespace {

constexpr CommandSet kCapture = CommandBit(CliCommand::kCapture);
constexpr CommandSet kRecord = CommandBit(CliCommand::kRecord);
constexpr CommandSet kInfo = CommandBit(CliCommand::kInfo);
constexpr CommandSet kReset = CommandBit(CliCommand::kReset);
constexpr CommandSet kDoctor = CommandBit(CliCommand::kDoctor);
constexpr CommandSet kPorts = CommandBit(CliCommand::kPorts);
constexpr CommandSet kKeysCommand = CommandBit(CliCommand::kKeys);
constexpr CommandSet kTourCommand = CommandBit(CliCommand::kTour);
constexpr CommandSet kDownloads = kCapture | kRecord | kTourCommand;
constexpr CommandSet kPressKeys = kKeysCommand | kCapture | kTourCommand;
constexpr CommandSet kTalkToPhone = kDownloads | kInfo | kReset | kKeysCommand;
constexpr CommandSet kOpenPort = kTalkToPhone | kDoctor;
constexpr CommandSet kAll = kOpenPort | kPorts;

using enum OptionId;
using enum OptionNeed;
using enum ValueKind;

// --colors takes "auto" and the word of each colour depth.
std::string ColorsChoices() {
  std::string choices = "auto";
  for (const ColorDepth& depth : ColorDepths()) {
    choices += '|';
    choices += depth.word;
  }
  return choices;
}
const std::string kColorsChoices = ColorsChoices();

std::string HighSpeedChoices() {
  std::string choices;
  for (const LineSpeed* speed : OfferedHighSpeeds())
    choices += (choices.empty() ? "" : "|") + std::to_string(speed->baud);
  return choices;
}

// record's --output and --format: the recording formats' table.
std::string RecordOutputHelp() {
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
const std::string kStreamChoices = StreamFormatNames("|");
const std::string kStreamHelp =
    "the recording to standard output (for --output -) as a stream video tools read from a "
    "pipe: " +
    StreamFormatList();
// --high-speed: the speeds of the line speeds' table that a speed frame asks for.
const std::string kHighSpeedChoices = HighSpeedChoices();
const std::string kHighSpeedHelp =
    "the line speed asked for in BFB mode: " + SpeedList(OfferedHighSpeeds(), "or") +
    " (default 115200; a phone or cable that does not take it goes on at 115200; a phone "
    "left in BFB mode is looked for at that speed first)";
const std::string kColorsHelp = "auto, " + ColorDepthWords() +
                                " (default auto: the depth of the display type the phone reports)";

const CliOption kOptions[] = {
    {kPort, "port", 'p', "PORT", kDevice, nullptr, kOpenPort, kFoundWhenMissing,
     "the serial device, e.g. /dev/ttyUSB0 or an entry of 'ports' (default: $TARNVIK_PORT, "
     "else the one USB, Bluetooth or virtual phone port, else the one built-in port)"},
    {kBaud, "baud", 0, "N", kNumber, nullptr, kOpenPort, kOptional,
     "the configured line speed (default 115200)"},
    {kColors, "colors", 'c', "DEPTH", kWord, kColorsChoices.c_str(), kDownloads, kOptional,
     kColorsHelp.c_str()},
    {kHighSpeed, "high-speed", 0, "BAUD", kWord, kHighSpeedChoices.c_str(),
     kDownloads | kKeysCommand | kInfo | kReset, kOptional, kHighSpeedHelp.c_str()},
    {kClearDisplay, "clear-display", 0, nullptr, kSwitch, nullptr, kDownloads, kOptional,
     "256 colours: the clear colour map instead of the tinted one"},
    {kNoAutoBaud, "no-auto-baud", 0, nullptr, kSwitch, nullptr, kDownloads, kOptional,
     "keep the configured speed instead of trying 57600 and 19200"},
    {kOutput, "output", 'o', "FILE", kFile, nullptr, kCapture, kRequired,
     "FILE.bmp (24-bit bitmap) or FILE.png; - for standard output "
     "(PNG unless --format bmp); %d or %03d numbers the pictures, "
     "%% is a percent sign"},
    {kOutput, "output", 'o', "FILE", kFile, nullptr, kRecord, kRequired, kRecordOutputHelp.c_str()},
    {kOutput, "output", 'o', "FOLDER", kFile, nullptr, kTourCommand, kRequired,
     "the folder for the pictures, index.html and tour.json (made when missing)"},
    {kFormat, "format", 0, "FORMAT", kWord, "png|bmp", kCapture, kOptional,
     "the format of the picture (default: FILE's ending)"},
    {kFormat, "format", 0, "FORMAT", kWord, kStreamChoices.c_str(), kRecord, kOptional,
     kStreamHelp.c_str()},
    {kForce, "force", 0, nullptr, kSwitch, nullptr, kRecord, kOptional,
     "write over the pictures and frames.txt of an earlier recording with numbered pictures"},
    {kScale, "scale", 0, "N", kNumber, nullptr, kDownloads, kOptional,
     "enlarge by N whole pixels, 1 to 40 (default 1)"},
    {kRepeat, "repeat", 0, "N", kNumber, nullptr, kCapture, kOptional,
     "N captures in one BFB session, numbered by the counter"},
    {kInterval, "interval", 0, "SECONDS", kNumber, nullptr, kCapture, kOptional,
     "wait after each picture before the next download (default 0)"},
    {kFrames, "frames", 0, "N", kNumber, nullptr, kRecord, kOneOf, "stop after N whole frames"},
    {kDuration, "duration", 0, "SECONDS", kNumber, nullptr, kRecord, kOneOf,
     "stop with the first whole frame after SECONDS"},
    {kKeys, "keys", 0, "KEYS", kNumber, nullptr, kCapture, kOptional,
     "press KEYS on the phone first (see 'help keys')"},
    {kHold, "hold", 0, "T", kNumber, nullptr, kPressKeys, kOptional,
     "hold each key T tenths of a second, 0 to 255 (default 1)"},
    {kPause, "pause", 0, "P", kNumber, nullptr, kPressKeys, kOptional,
     "pause P tenths of a second after each key, 0 to 255 (default 1)"},
    {kSettle, "settle", 0, "MS", kNumber, nullptr, kTourCommand, kOptional,
     "wait MS milliseconds after a step's keys before its picture (default 0)"},
    {kTrace, "trace", 0, "FILE", kFile, nullptr, kTalkToPhone, kOptional,
     "write every byte sent and received to FILE, one line a "
     "transfer: <seconds> <TX|RX> <baud> <hex>"},
    {kQuiet, "quiet", 'q', nullptr, kSwitch, nullptr, kTalkToPhone, kOptional,
     "print only warnings and errors on standard error"},
    {kJson, "json", 0, nullptr, kSwitch, nullptr, kPorts | kInfo | kDoctor, kOptional,
     "print the answer as one JSON value (see the man page for its keys)"},
    {kHelp, "help", 0, nullptr, kSwitch, nullptr, kAll, kOptional, "show this help and end"},
};

constexpr CliCommandInfo kCommands[] = {
    {CliCommand::kCapture, "capture", "take a screenshot and write it to FILE",
     "Take a screenshot of the phone's display and write it to FILE.", true},
    {CliCommand::kRecord, "record",
     "record the display as it changes: WebP, GIF, MP4, Matroska, PNGs or a stream",
     "Record the display as it changes: every whole frame with its real time, in one "
     "stay in BFB mode. Ctrl-C, SIGTERM or SIGHUP end it with a finished file.",
     true},
    {CliCommand::kInfo, "info", "show the phone's model and software version",
     "Show the phone's model and software version.", true},
    {CliCommand::kPorts, "ports", "list the serial ports this system knows",
     "List the serial ports this system knows, one \"<device>: <description>\" a line.", false},
    {CliCommand::kDoctor, "doctor", "find out why a capture does not work",
     "Check step by step what a capture needs: the device, its permission, other "
     "programs on it, the USB adapter, the phone in AT and in BFB mode, the patch and "
     "the display type. One line a step: ok, or the problem and what to do. Exit 0 "
     "when a capture would work. The phone is left in AT mode.",
     true},
    {CliCommand::kReset, "reset", "send a phone left in BFB mode back to AT mode",
     "Send a phone that a killed run left in BFB mode back to AT mode: a BFB ping at "
     "115200, 57600 and 19200 baud, then the leave frame at the speed that answered. "
     "Says what it found; a phone already in AT mode is left as it is.",
     true},
    {CliCommand::kKeys, "keys", "press keys on the phone",
     "Press KEYS on the phone's keypad and return once the phone has pressed them. KEYS: "
     "0-9 * # the number keys; < > ^ V the arrows; [ ] the soft keys; M menu, S send, E end, "
     "C clear, Y delete, W a pause; the other letters of the keypad table (A-F L P-X) and % @, "
     "in either case; :c the maker's key c; ;text; types text. Quote KEYS for the shell: "
     "tarnvik-cli keys -p PORT 'M>>['",
     true, "KEYS"},
    {CliCommand::kTour, "tour",
     "press keys and take a picture, step after step, with a contact sheet of them all",
     "Photograph screen after screen: TOURFILE has one step a line, NAME: KEYS (NAME of "
     "letters, digits, - and _; KEYS as for 'keys', or nothing for the screen as it is); "
     "lines starting with # and blank lines are left out. Each step presses its keys, takes "
     "a picture and writes FOLDER/NAME.png; then FOLDER/index.html (a contact sheet of all "
     "pictures) and FOLDER/tour.json (each step's name, keys, file, seconds and outcome). A "
     "failed step ends the tour; what was taken stays.",
     true, "TOURFILE"},
};

}  // namespace

std::span<const CliOption> CliOptions() { return kOptions; }
std::span<const CliCommandInfo> CliCommands() { return kCommands; }

CliCommand CommandNamed(const std::string& word) {
  for (const CliCommandInfo& info : kCommands)
    if (word == info.word) return info.command;
  return CliCommand::kNone;
}

const CliCommandInfo& CommandInfo(CliCommand command) {
  for (const CliCommandInfo& info : kCommands)
    if (info.command == command) return info;
  return kCommands[0];
}

std::vector<const CliOption*> OptionsOf(CliCommand command) {
  std::vector<const CliOption*> options;
  for (const CliOption& option : kOptions)
    if ((option.commands & CommandBit(command)) != 0) options.push_back(&option);
  return options;
}

std::string CommandList() {
  std::string list;
  for (const CliCommandInfo& info : kCommands) list += std::string(info.word) + ", ";
  list.erase(list.size() - 2);
  return list + " or help";
}

bool TakesOption(CliCommand command, OptionId id) {
  for (const CliOption* option : OptionsOf(command))
    if (option->id == id) return true;
  return false;
}

const char* OptionName(OptionId id) {
  for (const CliOption& option : kOptions)
    if (option.id == id) return option.name;
  return "";
}
