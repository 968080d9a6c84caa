#pragma once
// The commands of tarnvik-cli, one row each: its word, what it says of itself, the groups of
// options it takes and how it reads them, and the function that runs it. The parser, the
// dispatch, each command's help, the overview, the man page's synopsis (checked by a test) and
// the shell completions all read this table. A command is a file of its own (its function and
// the reader of any options only it takes) and its enumerator, declarations and row here.

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "cli/option_readers.h"

struct CliContext;

enum class CliCommand {
  kNone,
  kCapture,
  kInfo,
  kPorts,
  kDoctor,
  kReset,
  kRecord,
  kKeys,
  kTour,
  kExplore,
  kCompare
};

// A command run: the request read from the command line and what the program knows about where
// it runs (commands.h); returns the program's exit status.
using CommandFunction = int (*)(const CliRequest& request, const CliContext& context);

// The most option readers a command lists.
inline constexpr std::size_t kMaxOptionReaders = 8;

struct CliCommandInfo {
  CliCommand command;
  const char* word;
  const char* summary;      // what it does, for the overview
  const char* description;  // the first paragraph of its help
  bool exitStatus;          // its help ends with the exit status
  // The one argument it takes besides options ("KEYS"), after its required options; null for
  // none.
  const char* operand;
  // It stops on SIGINT, SIGTERM and SIGHUP the way "cancel" stops, the phone put back; the
  // others end at once, as the signal's default does.
  bool stopsOnSignals;
  CommandFunction run;
  // The groups of options it takes (--help besides), each with its reader, in the order they
  // are read: the first problem found is the one reported. With kReadPortLine it takes the
  // port, which is chosen when the line names none.
  std::array<OptionReader, kMaxOptionReaders> readers;
};

// "download the screen", once or request.repeat times in one stay in BFB mode, writing each
// complete picture to its file.
int RunCapture(const CliRequest& request, const CliContext& context);
// --keys, checked.
void ReadCaptureKeys(const GivenOptions& given, CliRequest& request);
// --repeat, --interval, then --output and --format: the name, its counter, its format, and a
// folder to write into (looked at only when the rest of the line made sense).
void ReadCaptureOutput(const GivenOptions& given, CliRequest& request);

// The live view into a recording: every whole frame with its time, into the file the output
// name asks for, until request.frames frames or request.durationSeconds have been recorded.
// Ctrl-C ends it with the file finalised and the phone back in AT mode.
int RunRecord(const CliRequest& request, const CliContext& context);
// --frames or --duration, and --output with its --format (a stream's) or its name's.
void ReadRecordOptions(const GivenOptions& given, CliRequest& request);

// The "read" button: "Typ: <model>" and "SW Version: <version>" on standard output; failed
// when either is "error".
int RunInfo(const CliRequest& request, const CliContext& context);

// The setup page's port list: one "<device>: <description>" entry a line on standard output.
int RunPorts(const CliRequest& request, const CliContext& context);

// Checks one step at a time what a capture needs, one line each on standard output: the
// device, its permission, other holders, ModemManager, the USB adapter, the phone in AT mode
// and in BFB mode, the patch and the display type. Exit 0 when a capture would work. The phone
// is sent back to AT mode whenever it was put in BFB mode.
int RunDoctor(const CliRequest& request, const CliContext& context);

// Looks for a phone left in BFB mode (at every speed of the line speeds) and sends it back to
// AT mode; says what it found on standard output. Ok when the phone answers in AT mode at the
// end.
int RunReset(const CliRequest& request, const CliContext& context);

// Presses request.keys on the phone and returns once it has pressed them: failed when the
// phone refuses keypad control or does not answer.
int RunKeys(const CliRequest& request, const CliContext& context);
// KEYS, checked, so that nothing reaches the phone when one is wrong.
void ReadKeysOperand(const GivenOptions& given, CliRequest& request);

// The tour: for each step its keys, then a picture into the output folder as NAME.png; then
// index.html and tour.json there. Ends at the first failed step (failed) or at a signal, with
// what was taken kept and written into both files.
int RunTour(const CliRequest& request, const CliContext& context);
// --settle, the folder, and TOURFILE, which is read and checked here.
void ReadTourOptions(const GivenOptions& given, CliRequest& request);
void ReadDoctorOptions(const GivenOptions& given, CliRequest& request);

// The menus mapped: from the idle screen every screen tried with every key, breadth first,
// into an atlas in request.output (explore/atlas_files.h). A bound, a signal or a failure ends
// it with the atlas written of what was found and the moves left untried.
int RunExplore(const CliRequest& request, const CliContext& context);
// The folder, the keys (checked: never S, P, L, R), --avoid, the bounds, the waits, --resume.
void ReadExploreOptions(const GivenOptions& given, CliRequest& request);

// Two atlases compared by the paths of their screens, into request.output.
int RunCompare(const CliRequest& request, const CliContext& context);
// The folder and OLD NEW.
void ReadCompareOptions(const GivenOptions& given, CliRequest& request);

inline constexpr CliCommandInfo kCliCommands[] = {
    {.command = CliCommand::kCapture,
     .word = "capture",
     .summary = "take a screenshot and write it to FILE",
     .description = "Take a screenshot of the phone's display and write it to FILE.",
     .exitStatus = true,
     .operand = nullptr,
     .stopsOnSignals = true,
     .run = RunCapture,
     .readers = {kReadPortLine, kReadHighSpeed, kReadQuiet, kReadTrace, kReadKeyTiming,
                 OptionReader{OptionGroup::kCaptureKeys, ReadCaptureKeys}, kReadPicture,
                 OptionReader{OptionGroup::kCaptureOutput, ReadCaptureOutput}}},
    {.command = CliCommand::kRecord,
     .word = "record",
     .summary = "record the display as it changes: WebP, GIF, MP4, Matroska, PNGs or a stream",
     .description = "Record the display as it changes: every whole frame with its real time, "
                    "in one stay in BFB mode. Ctrl-C, SIGTERM or SIGHUP end it with a finished "
                    "file.",
     .exitStatus = true,
     .operand = nullptr,
     .stopsOnSignals = true,
     .run = RunRecord,
     .readers = {kReadPortLine, kReadHighSpeed, kReadQuiet, kReadTrace, kReadPicture,
                 OptionReader{OptionGroup::kRecording, ReadRecordOptions}}},
    {.command = CliCommand::kInfo,
     .word = "info",
     .summary = "show the phone's model and software version",
     .description = "Show the phone's model and software version.",
     .exitStatus = true,
     .operand = nullptr,
     .stopsOnSignals = false,
     .run = RunInfo,
     .readers = {kReadJson, kReadPortLine, kReadHighSpeed, kReadQuiet, kReadTrace}},
    {.command = CliCommand::kPorts,
     .word = "ports",
     .summary = "list the serial ports this system knows",
     .description =
         "List the serial ports this system knows, one \"<device>: <description>\" a line.",
     .exitStatus = false,
     .operand = nullptr,
     .stopsOnSignals = false,
     .run = RunPorts,
     .readers = {kReadJson}},
    {.command = CliCommand::kDoctor,
     .word = "doctor",
     .summary = "find out why a capture does not work",
     .description = "Check step by step what a capture needs: the device, its permission, other "
                    "programs on it, the USB adapter, the phone in AT and in BFB mode, the patch "
                    "and the display type. One line a step: ok, or the problem and what to do. "
                    "Exit 0 when a capture would work. The phone is left in AT mode.",
     .exitStatus = true,
     .operand = nullptr,
     .stopsOnSignals = true,
     .run = RunDoctor,
     .readers = {kReadJson, kReadPortLine,
                 OptionReader{OptionGroup::kDoctorOptions, ReadDoctorOptions}}},
    {.command = CliCommand::kReset,
     .word = "reset",
     .summary = "send a phone left in BFB mode back to AT mode",
     .description =
         "Send a phone that a killed run left in BFB mode back to AT mode: a BFB ping "
         "at 115200, 57600, 19200, 460800 and 230400 baud, then the leave frame at the speed that "
         "answered. Says what it found; a phone already in AT mode is left as it is.",
     .exitStatus = true,
     .operand = nullptr,
     .stopsOnSignals = false,
     .run = RunReset,
     .readers = {kReadPortLine, kReadHighSpeed, kReadQuiet, kReadTrace}},
    {.command = CliCommand::kKeys,
     .word = "keys",
     .summary = "press keys on the phone",
     .description = "Press KEYS on the phone's keypad and return once the phone has pressed "
                    "them. KEYS: 0-9 * # the number keys; < > ^ V the arrows; [ ] the soft keys; "
                    "M menu, S send, E end, C clear, Y delete, W a pause; the other letters of "
                    "the keypad table (A-F L P-X) and % @, in either case; :c the maker's key c; "
                    ";text; types text. Quote KEYS for the shell: tarnvik-cli keys -p PORT "
                    "'M>>['",
     .exitStatus = true,
     .operand = "KEYS",
     .stopsOnSignals = false,
     .run = RunKeys,
     .readers = {kReadPortLine, kReadHighSpeed, kReadQuiet, kReadTrace, kReadKeyTiming,
                 OptionReader{OptionGroup::kOperand, ReadKeysOperand}}},
    {.command = CliCommand::kTour,
     .word = "tour",
     .summary = "press keys and take a picture, step after step, with a contact sheet of them "
                "all",
     .description = "Photograph screen after screen: TOURFILE has one step a line, NAME: KEYS "
                    "(NAME of letters, digits, - and _; KEYS as for 'keys', or nothing for the "
                    "screen as it is); lines starting with # and blank lines are left out. Each "
                    "step presses its keys, takes a picture and writes FOLDER/NAME.png; then "
                    "FOLDER/index.html (a contact sheet of all pictures) and FOLDER/tour.json "
                    "(each step's name, keys, file, seconds and outcome). A failed step ends the "
                    "tour; what was taken stays.",
     .exitStatus = true,
     .operand = "TOURFILE",
     .stopsOnSignals = false,
     .run = RunTour,
     .readers = {kReadPortLine, kReadHighSpeed, kReadQuiet, kReadTrace, kReadKeyTiming,
                 kReadPicture, OptionReader{OptionGroup::kTourFolder, ReadTourOptions}}},
    {.command = CliCommand::kExplore,
     .word = "explore",
     .summary = "map the phone's menus: every screen, its picture and the keys that lead there",
     .description =
         "Map the phone's menus: press E for the idle screen, then try every screen with every "
         "key of --keys, breadth first, and write the atlas into FOLDER: a picture a screen "
         "(s0.png, s1.png, ...), atlas.json (the screens with their paths, the moves, the moves "
         "left untried), index.html (every screen with its path, linked to the screens its "
         "keys lead to, and a search by path), atlas.dot (for Graphviz) and tour.txt (a tour "
         "of every screen). What changes on a screen by itself (a clock, a blinking cursor, "
         "an animation) is learnt and left out when screens are compared. Never pressed: S, "
         "P, L, R, a long E, and a digit, * or # at the idle screen. A bound, Ctrl-C, SIGTERM "
         "or SIGHUP end it with the atlas written of what was found; --resume goes on from "
         "there.",
     .exitStatus = true,
     .operand = nullptr,
     .stopsOnSignals = true,
     .run = RunExplore,
     .readers = {kReadPortLine, kReadHighSpeed, kReadQuiet, kReadJson, kReadTrace, kReadKeyTiming,
                 kReadPicture, OptionReader{OptionGroup::kExplore, ReadExploreOptions}}},
    {.command = CliCommand::kCompare,
     .word = "compare",
     .summary = "compare two atlases of explore: the screens added, removed and changed",
     .description =
         "Compare two atlases that explore wrote (of two firmware versions, say), the screens "
         "matched by their paths, and write into FOLDER compare.json (the screens added, "
         "removed and changed, each with its path and its ids in OLD and NEW), a picture of "
         "each changed screen with the changed pixels in red, and index.html with the changes "
         "side by side. What moves by itself on a screen is no change.",
     .exitStatus = true,
     .operand = "OLD NEW",
     .stopsOnSignals = false,
     .run = RunCompare,
     .readers = {kReadQuiet, OptionReader{OptionGroup::kCompare, ReadCompareOptions}}},
};

std::span<const CliCommandInfo> CliCommands();
// The command a word names, or kNone.
CliCommand CommandNamed(const std::string& word);
// The command's row; every command but kNone has one.
const CliCommandInfo& CommandInfo(CliCommand command);
// "capture, record, info, ports, doctor, reset or help": the words, for error messages.
std::string CommandList();
