#pragma once
// The command line of tarnvik-cli: a command word, then that command's options, given as
// "--option value" or "--option=value". See UsageText() and the man page.

#include <QStringList>
#include <string>

enum class CliCommand { kNone, kCapture, kInfo, kPorts, kReset, kRecord };

struct CliRequest {
  CliCommand command = CliCommand::kNone;
  bool help = false;     // --help: print UsageText() and end
  bool version = false;  // --version
  std::string error;     // not empty: bad usage, and what was wrong

  std::string port;
  std::string baudRate = "115200";  // one of the setup page's rates
  bool autoBaudRate = true;
  int colorDepthIndex = 0;  // bw 0, 256 1, 4096 2
  bool clearDisplay = false;
  std::string output;  // ends in .bmp or .png; holds %d when repeat > 1
  int scale = 1;
  int repeat = 1;
  double intervalSeconds = 0;
  std::string traceFile;  // --trace: every byte written and read goes there; empty: none
  // record: how long it runs, by complete frames or by seconds (exactly one is set).
  int frames = 0;
  double durationSeconds = 0;
};

// Largest --scale: the picture stays within 4096 pixels a side, which bitmap readers (ours
// included) accept.
inline constexpr int kMaxScale = 40;

// `arguments` with the program name first, as QCoreApplication::arguments() gives them.
CliRequest ParseCliCommandLine(const QStringList& arguments);

std::string UsageText();
