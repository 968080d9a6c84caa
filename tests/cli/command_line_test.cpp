// tarnvik-cli's command line read in-process: what each line asks for, what is refused, and
// that the help and the man page say what the parser takes.

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/chosen_port.h"
#include "cli/cli_help.h"
#include "cli/cli_options.h"
#include "cli/command_line.h"
#include "scratch_folder.h"
#include "screenshot/color_depth.h"

namespace cli_testing {
namespace {

// Puts the program's name in front, as in a real argument list, and leaves the parser's terminal
// argument at its default. A refused line comes back as a request with its error text set; an
// accepted one has an empty error.
CliRequest Parse(const std::vector<std::string>& arguments) {
  QStringList line{QStringLiteral("tarnvik-cli")};
  for (const std::string& argument : arguments) line << QString::fromStdString(argument);
  return ParseCliCommandLine(line);
}

// The check looks only at the fields its row is about; that the line was accepted at all is tested
// once, in the loop.
struct AcceptedCase {
  std::vector<std::string> arguments;
  std::function<void(const CliRequest&)> check;
};

TEST(CommandLine, ReadsWhatEachLineAsksFor) {
  const AcceptedCase cases[] = {
      {{"capture", "-p", "/dev/ttyUSB0", "-o", "a.png"},
       [](const CliRequest& r) {
         EXPECT_EQ(r.command, CliCommand::kCapture);
         EXPECT_EQ(r.port, "/dev/ttyUSB0");
         EXPECT_EQ(r.format, PictureFileFormat::kPng);
         // Null stands for a line without --colors, so it differs from every depth a user can
         // name.
         EXPECT_EQ(r.colorDepth, nullptr);
         EXPECT_TRUE(r.autoBaudRate);
         // The rate is kept as text; this is its value when --baud is not given.
         EXPECT_EQ(r.baudRate, "115200");
       }},
      {{"capture", "--port=/dev/ttyS0", "--output=A.BMP", "--colors=bw", "--scale", "3",
        "--no-auto-baud", "--clear-display"},
       [](const CliRequest& r) {
         EXPECT_EQ(r.port, "/dev/ttyS0");
         // Taken from the ending of A.BMP, so capitals count as well and no --format is needed.
         EXPECT_EQ(r.format, PictureFileFormat::kBmp);
         // Entries follow the table's order: the rows here tie bw to 0, 256 to 1 and 4096 to 2.
         EXPECT_EQ(r.colorDepth, ColorDepthForEntry(0));
         EXPECT_EQ(r.scale, 3);
         EXPECT_FALSE(r.autoBaudRate);
         EXPECT_TRUE(r.clearDisplay);
       }},
      {{"capture", "-p", "x", "-c", "4096", "-o", "-", "--format", "bmp", "-q"},
       [](const CliRequest& r) {
         EXPECT_EQ(r.output, "-");
         // The name "-" has no ending to read a format from, so --format gives it.
         EXPECT_EQ(r.format, PictureFileFormat::kBmp);
         EXPECT_EQ(r.colorDepth, ColorDepthForEntry(2));
         EXPECT_TRUE(r.quiet);
       }},
      {{"capture", "-p", "x", "-o", "a%03d.png", "--repeat", "3", "--interval", "0.5", "-c", "256"},
       [](const CliRequest& r) {
         EXPECT_EQ(r.repeat, 3);
         EXPECT_DOUBLE_EQ(r.intervalSeconds, 0.5);
         EXPECT_EQ(r.colorDepth, ColorDepthForEntry(1));
       }},
      {{"record", "-p", "x", "-o", "a.gif", "--duration", "2.5"},
       [](const CliRequest& r) {
         EXPECT_EQ(r.command, CliCommand::kRecord);
         EXPECT_DOUBLE_EQ(r.durationSeconds, 2.5);
         // Zero means that no count was asked for. It cannot be mixed up with a user's number,
         // since --frames 0 is refused.
         EXPECT_EQ(r.frames, 0);
       }},
      {{"record", "-p", "x", "-o", "-", "--format", "y4m", "--frames", "5"},
       [](const CliRequest& r) {
         EXPECT_EQ(r.output, "-");
         // Set from --format for a stream; the next row names a file and leaves it empty, its
         // ending in capitals being accepted all the same.
         EXPECT_EQ(r.streamFormat, "y4m");
         EXPECT_EQ(r.frames, 5);
       }},
      {{"record", "-p", "x", "-o", "screen.MKV", "--frames", "5"},
       [](const CliRequest& r) { EXPECT_EQ(r.streamFormat, ""); }},
      {{"info", "-p", "x", "--baud", "57600", "--trace", "t.txt"},
       [](const CliRequest& r) {
         EXPECT_EQ(r.baudRate, "57600");
         EXPECT_EQ(r.traceFile, "t.txt");
       }},
      // No port: chosen after the line was read (ChoosePortFor).
      {{"doctor"}, [](const CliRequest& r) { EXPECT_EQ(r.port, ""); }},
      {{"record", "--help"},
       [](const CliRequest& r) {
         // The line lacks the port, the output and the length, yet has no error: asking for help
         // comes before the check for required options.
         EXPECT_TRUE(r.help);
         EXPECT_EQ(r.command, CliCommand::kRecord);
       }},
      {{"help", "doctor"},
       [](const CliRequest& r) {
         // The word form has to give the same request as --help after the command.
         EXPECT_TRUE(r.help);
         EXPECT_EQ(r.command, CliCommand::kDoctor);
       }},
      {{"keys", "-p", "x", "m;Hi;:x", "--hold", "0", "--pause", "255"},
       [](const CliRequest& r) {
         EXPECT_EQ(r.command, CliCommand::kKeys);
         // Kept exactly as typed, with the marks for typed text and maker's keys still in it.
         EXPECT_EQ(r.keys, "m;Hi;:x");
         // 0 and 255 are the two ends of the accepted range; the refusals below try 256 and -1,
         // just outside it.
         EXPECT_EQ(r.keyTiming.holdTenths, 0);
         EXPECT_EQ(r.keyTiming.pauseTenths, 255);
       }},
      {{"keys", "-p", "x", "#"},
       [](const CliRequest& r) {
         EXPECT_EQ(r.keys, "#");
         EXPECT_EQ(r.keyTiming.holdTenths, 1);
         EXPECT_EQ(r.keyTiming.pauseTenths, 1);
       }},
      {{"capture", "-p", "x", "-o", "a.png", "--keys", "M>", "--pause", "3"},
       [](const CliRequest& r) {
         // The option fills the same fields as the keys command's own argument, so --pause works
         // for both.
         EXPECT_EQ(r.keys, "M>");
         EXPECT_EQ(r.keyTiming.pauseTenths, 3);
       }},
  };
  for (const AcceptedCase& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
    const CliRequest request = Parse(c.arguments);
    // Not an ASSERT, so a line refused by mistake still runs its check and shows which fields were
    // read.
    EXPECT_EQ(request.error, "");
    c.check(request);
  }
}

TEST(CommandLine, RefusesWithTheFirstProblem) {
  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  };
  // Messages are compared whole, so a change of wording fails here too. Several rows hold more
  // than one problem and fix which is told first: "tour -p x t.tour" is refused for its missing
  // --output before the tour is read. Positions in KEYS count from 1: in "M;x" the unclosed ";" is
  // the second character, hence position 2.
  const Case cases[] = {
      {{"record", "-p", "x", "-o", "a.webp", "--frames", "0"},
       "--frames takes a whole number from 1 to 1000000"},
      {{"capture", "-p", "x", "-o", "a.png", "--interval", "soon"},
       "--interval takes a number of seconds from 0 to 86400"},
      {{"info", "-p", "x", "--trace="}, "--trace needs a file name"},
      {{"capture", "-p", "x", "-o", "a.png", "--format", "gif"}, "--format takes png or bmp"},
      {{"capture", "-p", "", "-o", "a.png"}, "--port needs a device name"},
      // Presence is checked before values: the missing option is named, not the bad value.
      {{"capture", "-p", "x", "--colors", "16"}, "--output is required"},
      {{"record", "-p", "x", "-o", "a.webp"},
       "record takes one of --frames N and --duration SECONDS"},
      {{"record", "-p", "x", "-o", "-", "--frames", "2"},
       "--output - takes --format mkv or --format y4m"},
      {{"record", "-p", "x", "-o", "-", "--format", "mp4", "--frames", "2"},
       "--format mp4: an MP4 video needs its file (its index goes at its start once the video "
       "is whole); a stream takes mkv (H.264 in Matroska) or y4m (uncompressed)"},
      {{"record", "-p", "x", "-o", "-", "--format", "webm", "--frames", "2"},
       "--format webm: the formats for a stream are mkv (H.264 in Matroska) and y4m "
       "(uncompressed)"},
      {{"record", "-p", "x", "-o", "a.mp4", "--format", "y4m", "--frames", "2"},
       "--format is for --output -; a file's name gives its format"},
      {{"help", "capture", "record"}, "help takes at most one command"},
      {{"capture", "-p"}, "Missing value after '-p'."},
      {{"keys", "-p", "x"}, "KEYS is required"},
      {{"keys", "-p", "x", ""}, "keys needs the KEYS to press"},
      {{"keys", "-p", "x", "M", "V"}, "unexpected argument 'V'"},
      {{"keys", "-p", "x", "M", "--hold", "256"}, "--hold takes tenths of a second from 0 to 255"},
      {{"keys", "-p", "x", "M", "--pause", "-1"}, "--pause takes tenths of a second from 0 to 255"},
      {{"capture", "-p", "x", "-o", "a.png", "--keys", "M;x"},
       "text without its closing \";\" at position 2 (keys are 0-9 * # % @ < > ^ [ ] and the "
       "letters A-F L M P-Y in either case, :c for the maker's key c, ;text; to type text)"},
      {{"tour", "-p", "x", "t.tour"}, "--output is required"},
      {{"tour", "-p", "x", "-o", "out"}, "TOURFILE is required"},
      {{"tour", "-p", "x", "-o", "out", "no-such.tour"}, "cannot read the tour no-such.tour"},
      {{"tour", "-p", "x", "-o", "out", "t.tour", "--settle", "60001"},
       "--settle takes milliseconds from 0 to 60000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    EXPECT_EQ(Parse(c.arguments).error, c.error);
  }
}

// Without --port: the port chosen is said with its reason; none or several end the run, the
// candidates listed for the user to pick from. A named port and a command without one are left
// alone.
TEST(PortChoice, TakesTheOnePortOrListsTheCandidates) {
  using platform::PortKind;
  const platform::SerialPortInfo usb0{"/dev/ttyUSB0", "FT232R USB UART (FTDI)", PortKind::kUsb};
  const platform::SerialPortInfo usb1{"/dev/ttyUSB1", "USB-Serial Controller (Prolific)",
                                      PortKind::kUsb};
  // A built-in port is the weaker candidate: it is passed over as soon as a USB adapter is there.
  const platform::SerialPortInfo uart{"/dev/ttyS0", "serial8250", PortKind::kBuiltIn};
  struct Case {
    std::vector<std::string> arguments;
    std::vector<platform::SerialPortInfo> ports;
    // The value of TARNVIK_PORT, nullopt when it is unset; passing it in keeps the test
    // independent of the real environment.
    std::optional<std::string> environment;
    bool usable;
    std::string port;
    // What the user is told: the choice with its reason, or why there is none. Empty when no
    // choice had to be made.
    std::string line;
  };
  // The order of precedence, row by row: --port wins over the variable, the variable over the
  // list, even for a device not in the list, and a single USB port over a built-in one. For {usb1,
  // uart, usb0} the message leaves out the UART and names ttyUSB0 before ttyUSB1, so its order
  // does not depend on the order of discovery.
  const Case cases[] = {
      {{"info"},
       {uart, usb0},
       std::nullopt,
       true,
       "/dev/ttyUSB0",
       "using /dev/ttyUSB0 (FT232R USB UART (FTDI))"},
      {{"doctor"},
       {usb0, usb1},
       "/dev/rfcomm0",
       true,
       "/dev/rfcomm0",
       "using /dev/rfcomm0 (from TARNVIK_PORT)"},
      {{"reset"},
       {usb1, uart, usb0},
       std::nullopt,
       false,
       "",
       "several ports could be the phone's cable; name it with --port or TARNVIK_PORT, one "
       "of:\n  /dev/ttyUSB0: FT232R USB UART (FTDI)\n  /dev/ttyUSB1: USB-Serial Controller "
       "(Prolific)"},
      {{"capture", "-o", "a.png"},
       {},
       std::nullopt,
       false,
       "",
       "no serial port found that could be the phone's cable; name it with --port or "
       "TARNVIK_PORT"},
      {{"info", "-p", "/dev/ttyS3"}, {usb0}, "/dev/ttyUSB1", true, "/dev/ttyS3", ""},
      {{"ports"}, {usb0}, std::nullopt, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    // Not const: the chosen device is written into request.port, which starts empty when the line
    // has no --port.
    CliRequest request = Parse(c.arguments);
    // A refused line has no port to choose, so the test stops here instead of comparing a choice
    // made from it.
    ASSERT_EQ(request.error, "");
    const CliPortChoice choice = ChoosePortFor(request, c.ports, c.environment);
    EXPECT_EQ(choice.usable, c.usable);
    EXPECT_EQ(request.port, c.port);
    EXPECT_EQ(choice.line, c.line);
  }
}

// What the run writes is checked before the phone is touched: a folder where a file should go,
// and picture bytes that would land on a terminal.
TEST(CommandLine, RefusesOutputsThatCouldNotBeKept) {
  const testing_support::ScratchFolder folder;
  // A folder with a picture's ending: the name alone passes the format check, so only a look at
  // the disk can refuse it.
  std::filesystem::create_directory(folder / "shots.png");
  struct Case {
    std::vector<std::string> arguments;
    // Stands in for asking whether standard output is a terminal, so both answers can be tried
    // without one.
    bool terminal;
    std::string error;
  };
  // The "/" binds tighter than "+", so each path is joined before the message is put around it.
  // Two rows guard against refusing too much: in "shots.png/a%d.png" the folder is only the
  // parent, and a named file is fine although standard output is a terminal.
  const Case cases[] = {
      {{"capture", "-p", "x", "-o", folder / "shots.png"},
       false,
       "--output \"" + folder / "shots.png" + "\" is a folder; name a file in it"},
      {{"record", "-p", "x", "--frames", "1", "-o", folder / "shots.png/a%d.png"}, false, ""},
      {{"info", "-p", "x", "--trace", folder / "shots.png"},
       false,
       "--trace \"" + folder / "shots.png" + "\" is a folder; name a file in it"},
      {{"capture", "-p", "x", "-o", "-"},
       true,
       "standard output is a terminal; redirect it or name a file"},
      {{"capture", "-p", "x", "-o", "-"}, false, ""},
      {{"record", "-p", "x", "--frames", "1", "-o", "-", "--format", "y4m"},
       true,
       "standard output is a terminal; redirect it or name a file"},
      {{"record", "-p", "x", "--frames", "1", "-o", "-", "--format", "mkv"}, false, ""},
      {{"capture", "-p", "x", "-o", folder / "a.png"}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    // Built here because Parse has no way to pass the terminal flag.
    QStringList line{QStringLiteral("tarnvik-cli")};
    for (const std::string& argument : c.arguments) line << QString::fromStdString(argument);
    EXPECT_EQ(ParseCliCommandLine(line, c.terminal).error, c.error);
  }
}

// The text between the two marks, without them: for "aXbYc", "X" and "Y", from is 1, to is 3 and
// the length 3 - 1 - 1 = 1, which gives "b". A missing start gives an empty string. A missing end
// leaves to at npos, and substr then cuts the huge length down to the rest of the text.
std::string Capture(const std::string& text, const std::string& start, const std::string& end) {
  const std::size_t from = text.find(start);
  if (from == std::string::npos) return {};
  // Searching from behind the start mark keeps an end mark inside or before it from matching.
  const std::size_t to = text.find(end, from + start.size());
  return text.substr(from + start.size(), to - from - start.size());
}

// Each command's help names exactly the options its parser takes, and stays within the width
// of a terminal.
TEST(CommandHelp, NamesWhatTheParserTakes) {
  for (const CliCommandInfo& info : CliCommands()) {
    SCOPED_TRACE(info.word);
    const std::string help = CommandHelpText(info.command);
    // With position 0, rfind can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(help.rfind(std::string("Usage: tarnvik-cli ") + info.word, 0), 0u) << help;
    for (const CliOption& option : CliOptions()) {
      const std::string name = std::string("--") + option.name;
      // The option stands alone, without its value or the command's required ones, so most of
      // these lines are refused. Only an "Unknown option" error shows that the parser does not
      // take it; any other error means that it does.
      const CliRequest request = Parse({info.word, name});
      const bool unknown = request.error.find("Unknown option") != std::string::npos;
      // The help shows a name either after spaces or, when it has a short letter, after that
      // letter and a comma.
      const bool listed = help.find("  " + name) != std::string::npos ||
                          help.find(", " + name) != std::string::npos;
      // Equality checks both directions: an option in the help that the parser refuses, and one it
      // takes that the help leaves out.
      EXPECT_EQ(listed, !unknown) << name << ": " << request.error;
    }
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), kHelpColumns) << line;
  }
  // The general usage text belongs to no command, so the loop above has not measured it.
  std::istringstream lines(UsageText());
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), kHelpColumns) << line;
}

std::string ManPageText() {
  std::ifstream file(TARNVIK_CLI_MAN_PAGE);
  // ASSERT cannot be used in a function that returns a value. An unreadable page is reported here
  // and then read as empty text, which the callers' own checks have to cope with.
  EXPECT_TRUE(file) << TARNVIK_CLI_MAN_PAGE;
  std::stringstream page;
  page << file.rdbuf();
  return page.str();
}

// The man page's synopsis is the table's: an option added to the table and not to the page
// fails here with the text to paste.
TEST(ManPage, SynopsisIsTheOptionTables) {
  // The heading lines are cut off but the synopsis keeps its last line end, so the table's text
  // has to end with one too.
  EXPECT_EQ(Capture(ManPageText(), ".SH SYNOPSIS\n", ".SH DESCRIPTION\n"), ManSynopsis());
}

// The page's --colors item describes every colour depth: a depth added to the table and not to
// the page fails here.
TEST(ManPage, ColorsItemNamesEveryDepth) {
  // The page's source as troff reads it. The last quote opens the argument that holds the choices,
  // so the captured item starts inside that argument.
  const std::string start = ".BR \\-c \", \" \\-\\-colors \"";
  std::string item = Capture(ManPageText(), start, ".TP\n");
  // Stops here when the heading was reworded; otherwise each later search would fail without
  // showing the cause.
  ASSERT_FALSE(item.empty()) << start;
  // Source lines may break between any two words; with spaces in place of the breaks, a phrase is
  // found wherever it was wrapped.
  std::replace(item.begin(), item.end(), '\n', ' ');
  const CliOption* colors = nullptr;
  for (const CliOption& option : CliOptions())
    if (option.id == OptionId::kColors) colors = &option;
  // The row is dereferenced next, so a table without a --colors row has to end the test.
  ASSERT_NE(colors, nullptr);
  // The quote after the choices closes the argument opened in start; the blank behind it may have
  // been a line end before the replacement.
  EXPECT_EQ(item.rfind(std::string(" ") + colors->choices + "\" ", 0), 0u) << item;
  for (const ColorDepth& depth : ColorDepths()) {
    SCOPED_TRACE(depth.word);
    const std::string name(depth.name);
    // Name and size are searched as one phrase, so a right size next to another depth's name does
    // not count.
    EXPECT_NE(item.find(name + " (" + std::to_string(depth.dumpSize) + " bytes"), std::string::npos)
        << item;
    EXPECT_NE(item.find(depth.phones), std::string::npos) << item;  // "" for none: found
    EXPECT_NE(item.find(std::string(depth.displayType) + " " + name), std::string::npos) << item;
  }
}

}  // namespace
}  // namespace cli_testing
