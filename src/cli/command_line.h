#pragma once
// The command line of tarnvik-cli: a command word, then that command's options, given as
// "--option value", "--option=value" or, for the common ones, "-p value". Which command takes
// which option, and how each is read and checked, is the command's row in cli_commands.h; the
// options are the table of cli_options.h; the help is cli_help.h's.

#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/picture_output.h"
#include "cli/tour_file.h"
#include "explore/explorer.h"
#include "screenshot/color_depth.h"
#include "serial/tat_command.h"

struct CliRequest {
  CliCommand command = CliCommand::kNone;
  bool help = false;     // --help or "help": print the help text of `command` (kNone: all)
  bool version = false;  // --version
  std::string error;     // not empty: bad usage, and what was wrong

  std::string port;
  std::string baudRate = "115200";  // one of the setup page's rates
  bool autoBaudRate = true;
  std::int32_t highSpeed = 115200;         // --high-speed: one of OfferedHighSpeeds()
  const ColorDepth* colorDepth = nullptr;  // --colors; none: the phone's display type
  bool clearDisplay = false;
  std::string output;        // a .bmp or .png name, or "-" for standard output
  std::string streamFormat;  // record to "-": the stream's format (a RecordingFormats() name)
  PictureFileFormat format = PictureFileFormat::kPng;  // of what is written
  int scale = 1;
  int repeat = 1;
  double intervalSeconds = 0;
  bool quiet = false;      // only warnings and errors on standard error
  bool trySpeeds = false;  // doctor --speeds (and --report)
  std::string reportFile;  // doctor --report
  bool json = false;       // --json: the answer as one JSON value on standard output
  std::string traceFile;   // --trace: every byte written and read goes there; empty: none
  // record: how long it runs, by complete frames or by seconds (exactly one is set).
  int frames = 0;
  double durationSeconds = 0;
  // keys, capture --keys: the keys to press (checked), how long each is held and the pause
  // after it.
  std::string keys;
  KeyTiming keyTiming;
  // tour: its steps (read and checked), the folder for its pictures (`output`), and the wait
  // between a step's keys and its picture.
  std::vector<TourStep> tour;
  int settleMs = 0;
  // explore: what to try and its bounds (the folder is `output`), the atlas to go on from;
  // compare: the two atlases (the folder for the comparison is `output`).
  ExploreSettings explore;
  std::string resume;
  std::string olderAtlas, newerAtlas;
};

// The --output that names standard output.
inline constexpr char kStandardOutput[] = "-";

// Largest --scale: the picture stays within 4096 pixels a side, which bitmap readers (ours
// included) accept.
inline constexpr int kMaxScale = 40;

// `arguments` with the program name first, as QCoreApplication::arguments() gives them. The
// files the run writes are checked here too (their folders must exist and be writable, and
// they must not be folders), and "--output -" refused when standard output is a terminal, so
// that a run whose result could not be kept never touches the phone.
CliRequest ParseCliCommandLine(const QStringList& arguments, bool standardOutputIsTerminal = false);
