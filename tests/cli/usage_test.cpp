// tarnvik-cli's command line: what it refuses, before any byte goes to the phone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_phone.h"
#include "cli_process.h"
#include "screenshot/color_depth.h"

namespace cli_testing {
namespace {

// The depths' words as the complaint lists them (ColorDepthWords has its own literal check).
const std::string kColorsComplaint = "--colors takes auto, " + ColorDepthWords();

// The complaint is a bare pointer, so its text has to outlive the case: the literals do, and
// kColorsComplaint.c_str() points into a string that lives as long as the program. The c_str() of
// a temporary string would be left dangling.
struct UsageCase {
  std::vector<std::string> arguments;  // "{port}" is the phone's device
  const char* complaint;               // part of the first line on standard error
};

// Adds nothing to its base; it ties the test body below to the cases, which reach it through
// GetParam().
class BadUsage : public ::testing::TestWithParam<UsageCase> {};

// Starts a phone for the case, fills in the placeholders, runs the program and then checks the
// exit status, the wording on standard error and the phone's trace. The empty trace is what shows
// that the refusal came before any traffic; a status of 2 alone would not.
TEST_P(BadUsage, EndsWithStatusTwoAndSendsNothing) {
  const auto phone = StartPhone();
  ASSERT_TRUE(phone);
  // A copy, because GetParam() hands out a const reference and the placeholders can be filled in
  // only now: the device path is known once the phone runs.
  std::vector<std::string> arguments = GetParam().arguments;
  CliProcess cli;
  const std::string file = cli.PathFor("stdout");  // a file that exists, taken for a folder
  for (std::string& argument : arguments) {
    // {port} has to be the whole argument, while {file} may stand inside one. In {file}/a.png the
    // six characters of the placeholder give way to the path and /a.png stays, so a file takes the
    // place of the parent folder and the complaint is "Not a directory".
    if (argument == "{port}") argument = phone->DevicePath();
    if (const std::size_t at = argument.find("{file}"); at != std::string::npos)
      argument.replace(at, 6, file);
  }

  EXPECT_EQ(cli.Run(arguments), 2);
  const std::string errors = cli.Errors();
  // rfind with position 0 can match only at the very start, so 0 means that the text begins with
  // the prefix and npos that it does not.
  EXPECT_EQ(errors.rfind("tarnvik-cli: ", 0), 0u) << errors;
  EXPECT_NE(errors.find(GetParam().complaint), std::string::npos) << errors;
  EXPECT_NE(errors.find("Try 'tarnvik-cli --help'."), std::string::npos) << errors;
  EXPECT_TRUE(phone->TraceLines().empty());
}

// A case for an option's bad value gives the port and the output as well, so that the complaint is
// about that value and not about something missing. --scale is tried with 0, with 41 and with a
// letter after the number in 2x. The counter in the file name is tried missing (a.png with
// --repeat 3), of the wrong kind (a%s.png) and twice (a%d-%d.png).
INSTANTIATE_TEST_SUITE_P(
    Refused, BadUsage,
    ::testing::Values(
        UsageCase{{"shoot"}, "unknown command 'shoot'"},
        UsageCase{{"capture", "--port=", "--output", "a.png"}, "--port needs a device name"},
        UsageCase{{"capture", "--port", "{port}"}, "--output is required"},
        UsageCase{{"capture", "--port", "{port}", "--output", "a.jpg"}, ".bmp or a .png"},
        UsageCase{{"capture", "--port", "{port}", "--output", "png"}, ".bmp or a .png"},
        UsageCase{{"capture", "--port", "{port}", "--output", "a.png", "--colors", "65536"},
                  kColorsComplaint.c_str()},
        UsageCase{{"capture", "--port", "{port}", "--output", "a.png", "--scale", "0"},
                  "--scale takes"},
        UsageCase{{"capture", "--port", "{port}", "--output", "a.png", "--scale", "41"},
                  "--scale takes"},
        UsageCase{{"capture", "--port", "{port}", "--output", "a.png", "--scale", "2x"},
                  "--scale takes"},
        UsageCase{{"capture", "--port", "{port}", "--output", "a.png", "--baud", "12345"},
                  "--baud takes one of"},
        UsageCase{{"capture", "--port", "{port}", "--output", "a.png", "--repeat", "3"},
                  "needs a counter such as %d"},
        UsageCase{{"capture", "--port", "{port}", "--output", "a%s.png"}, "one counter"},
        UsageCase{{"capture", "--port", "{port}", "--output", "a%d-%d.png"}, "one counter"},
        UsageCase{{"capture", "--port", "{port}", "--output", "-", "--repeat", "2"},
                  "--output - takes one picture"},
        UsageCase{{"capture", "--port", "{port}", "--output", "a.png", "--format", "bmp"},
                  "does not match"},
        // The output is checked before the phone is touched.
        UsageCase{{"capture", "--port", "{port}", "--output", "no-such-folder/a.png"},
                  "cannot write into the folder \"no-such-folder\" of --output: No such file"},
        UsageCase{{"capture", "--port", "{port}", "--output", "{file}/a.png"},
                  "of --output: Not a directory"},
        // -q silences progress, never an error.
        UsageCase{{"capture", "-q", "--port", "{port}", "--trace", "no-such-folder/t.txt",
                   "--output", "a.png"},
                  "cannot write into the folder \"no-such-folder\" of --trace: No such file"},
        UsageCase{{"record", "-q", "--port", "{port}", "--trace", "{file}/t.txt", "--output",
                   "a.webp", "--frames", "1"},
                  "of --trace: Not a directory"},
        UsageCase{{"info", "-q", "--port", "{port}", "--trace", "no-such-folder/t.txt"},
                  "of --trace: No such file"},
        UsageCase{{"reset", "-q", "--port", "{port}", "--trace", "no-such-folder/t.txt"},
                  "of --trace: No such file"},
        UsageCase{{"record", "-q", "--port", "{port}", "--output", "no-such-folder/a.gif",
                   "--frames", "1"},
                  "of --output: No such file"},
        UsageCase{{"capture", "--port", "{port}", "--output", "a%d.png", "--repeat", "0"},
                  "--repeat takes"},
        UsageCase{{"capture", "--port", "{port}", "--output", "a%d.png", "--interval", "-1"},
                  "--interval takes"},
        UsageCase{{"capture", "--port", "{port}", "--output", "a.png", "--colour", "bw"}, "colour"},
        UsageCase{{"capture", "--port", "{port}", "--output", "a.png", "extra"},
                  "unexpected argument 'extra'"},
        UsageCase{{"info", "-p", ""}, "--port needs a device name"},
        UsageCase{{"info", "--port", "{port}", "--output", "a.png"}, "output"},
        UsageCase{{"ports", "--port", "{port}"}, "port"},
        UsageCase{{"doctor", "--port", ""}, "--port needs a device name"},
        UsageCase{{"help", "shoot"}, "no help for 'shoot'"},
        UsageCase{{"record", "--port", "{port}", "--output", "a.webp"}, "one of --frames"},
        UsageCase{{"record", "--port", "{port}", "--output", "a.webp", "--frames", "2",
                   "--duration", "1"},
                  "one of --frames"},
        UsageCase{{"record", "--port", "{port}", "--output", "a.webp", "--duration", "0"},
                  "--duration takes"},
        UsageCase{{"record", "--port", "{port}", "--output", "a.png", "--frames", "2"},
                  "must end in .webp, .gif, .mp4 or .mkv"},
        UsageCase{
            {"record", "--port", "{port}", "--output", "a.webp", "--frames", "2", "--repeat", "2"},
            "repeat"}));

// No argument at all: a short usage that a new user can act on, as a usage error.
TEST(Usage, NoArgumentsShowsTheCommandsToBeginWith) {
  CliProcess cli;
  // Status 2 as in BadUsage, but standard error begins with "Usage:" instead of "tarnvik-cli: ",
  // so this could not be one more case there.
  EXPECT_EQ(cli.Run({}), 2);
  EXPECT_EQ(cli.Output(), "");
  const std::string errors = cli.Errors();
  EXPECT_EQ(errors.rfind("Usage: tarnvik-cli COMMAND", 0), 0u) << errors;
  for (const char* example : {"tarnvik-cli ports", "tarnvik-cli capture -o screen.png",
                              "tarnvik-cli doctor", "tarnvik-cli --help"})
    EXPECT_NE(errors.find(example), std::string::npos) << example << "\n" << errors;
}

TEST(Usage, HelpAndVersionGoToStandardOutput) {
  struct Case {
    std::vector<std::string> arguments;
    // Just the beginning is compared, so the rest of a help text can change freely. For --version
    // this leaves the minor number open but fixes the major one: 1.4 would pass, 2.0 would not.
    const char* start;
  };
  for (const Case& c : {Case{{"--help"}, "Usage: tarnvik-cli COMMAND"},
                        Case{{"help"}, "Usage: tarnvik-cli COMMAND"},
                        Case{{"capture", "--help"}, "Usage: tarnvik-cli capture [-p PORT] -o FILE"},
                        Case{{"help", "capture"}, "Usage: tarnvik-cli capture [-p PORT] -o FILE"},
                        Case{{"help", "doctor"}, "Usage: tarnvik-cli doctor [-p PORT]"},
                        Case{{"--version"}, "tarnvik-cli 1."}}) {
    CliProcess cli;
    // front() names the case in a failure message and needs at least one argument, which holds for
    // the lines above; the empty command line has its own test.
    EXPECT_EQ(cli.Run(c.arguments), 0) << c.arguments.front();
    EXPECT_EQ(cli.Output().rfind(c.start, 0), 0u) << cli.Output();
    EXPECT_EQ(cli.Errors(), "");
  }
}

}  // namespace
}  // namespace cli_testing
