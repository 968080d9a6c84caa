// The program `tarnvik` started where there is no display (a terminal on a server, a service,
// a CI job): --help and --version answer on standard output; any other start ends with one line
// on standard error that says what happened and what to do, and exit status 1, never an abort.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "child_program.h"
#include "scoped_env.h"
#include "scratch_folder.h"

namespace {

using testing_support::ScopedEnv;

struct StartCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* display;   // DISPLAY, or null for unset
  const char* platform;  // QT_QPA_PLATFORM, or null for unset
  int exitStatus;
  std::string output;  // standard output begins with it
  std::string error;   // standard error's one line begins with it; empty: nothing written
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

class WindowProgramStart : public testing::TestWithParam<StartCase> {};

TEST_P(WindowProgramStart, AnswersOrSaysWhyWithoutAnAbort) {
  const StartCase& c = GetParam();
  const testing_support::ScratchFolder folder("tarnvik-start");
  testing_support::ChildProgram program(folder / "out.txt", folder / "err.txt");
  {
    const ScopedEnv display("DISPLAY", c.display);
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const ScopedEnv platform("QT_QPA_PLATFORM", c.platform);
    std::vector<std::string> command = {TARNVIK_WINDOW_PATH};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    ASSERT_TRUE(program.Start(command));
  }
  EXPECT_EQ(program.Wait(std::chrono::seconds(30)), c.exitStatus) << program.Errors();
  EXPECT_TRUE(program.Output().starts_with(c.output)) << program.Output();
  if (c.error.empty()) {
    EXPECT_EQ(program.Errors(), "");
    return;
  }
  const std::vector<std::string> lines = Lines(program.Errors());
  ASSERT_EQ(lines.size(), 1u) << program.Errors();
  EXPECT_TRUE(lines.front().starts_with(c.error)) << lines.front();
  EXPECT_NE(lines.front().find("desktop session"), std::string::npos) << lines.front();
  EXPECT_EQ(program.Output(), "");
}

INSTANTIATE_TEST_SUITE_P(
    NoDisplay, WindowProgramStart,
    testing::Values(
        StartCase{
            "Help", {"--help"}, nullptr, nullptr, 0, "Usage: tarnvik [--help | --version]\n", ""},
        StartCase{
            "Version", {"--version"}, nullptr, nullptr, 0, "tarnvik " TARNVIK_VERSION "\n", ""},
        // The answer comes before any display is looked for, whichever is named.
        StartCase{"HelpOnADisplayThatIsNotThere", {"--help"}, ":987", nullptr, 0, "Usage: ", ""},
        StartCase{"NoDisplay",
                  {},
                  nullptr,
                  nullptr,
                  1,
                  "",
                  "tarnvik: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set): "},
        // Named, but not there: Qt cannot start, and would abort.
        StartCase{"DisplayNotRunning",
                  {},
                  ":987",
                  nullptr,
                  1,
                  "",
                  "tarnvik: the window system could not be started ("},
        StartCase{"UnknownPlatform",
                  {},
                  nullptr,
                  "no-such-platform",
                  1,
                  "",
                  "tarnvik: the window system could not be started ("},
        StartCase{"UnknownPlatformArgument",
                  {"-platform", "no-such-platform"},
                  nullptr,
                  nullptr,
                  1,
                  "",
                  "tarnvik: the window system could not be started ("}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
