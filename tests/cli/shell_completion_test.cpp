// The shell completions as the shells run them: bash and fish complete the words of a command
// line from the scripts the build installs; zsh, where installed, reads its script.

#include "cli/shell_completion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child_program.h"
#include "cli/cli_options.h"
#include "scratch_folder.h"
#include "screenshot/color_depth.h"

namespace cli_testing {
namespace {

using testing_support::ChildProgram;
using testing_support::ScratchFolder;

// What --colors offers: "auto" and the word of each colour depth.
std::set<std::string> ColorsWords() {
  std::set<std::string> words{"auto"};
  for (const ColorDepth& depth : ColorDepths()) words.emplace(depth.word);
  return words;
}

constexpr std::chrono::milliseconds kGuard{20000};

std::set<std::string> WordsOf(const std::string& text) {
  std::istringstream in(text);
  std::set<std::string> words;
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

class BashCompletion : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder_ / "completion") << CompletionScript(CompletionShell::kBash);
    std::ofstream(folder_ / "shot.png") << "";
  }

  // The words bash offers for the last of `line` (the command's name first), with a
  // 'tarnvik-cli ports' that knows one port.
  std::set<std::string> Complete(const std::vector<std::string>& line) {
    std::string words;
    for (const std::string& word : line) words += " '" + word + "'";
    const std::string script =
        "cd '" + folder_.Path().string() +
        "' || exit 9\n"
        "tarnvik-cli() { printf '/dev/ttyUSB7: FT232R USB UART (FTDI)\\n'; }\n"
        "source ./completion\n"
        "COMP_WORDS=(" +
        words + ")\nCOMP_CWORD=" + std::to_string(line.size() - 1) +
        "\n_tarnvik_cli\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
    ChildProgram bash(folder_ / "out", folder_ / "err");
    EXPECT_EQ(bash.Run({"bash", "--norc", "-c", script}, kGuard), 0) << bash.Errors();
    EXPECT_EQ(bash.Errors(), "");
    return WordsOf(bash.Output());
  }

  ScratchFolder folder_;
};

TEST_F(BashCompletion, OffersTheWordsThatFit) {
  struct Case {
    std::vector<std::string> line;
    std::set<std::string> offered;
  };
  const Case cases[] = {
      {{"tarnvik-cli", "re"}, {"record", "reset"}},
      {{"tarnvik-cli", "--"}, {"--help", "--version"}},
      {{"tarnvik-cli", "help", "d"}, {"doctor"}},
      {{"tarnvik-cli", "capture", "--co"}, {"--colors"}},
      {{"tarnvik-cli", "capture", "--colors", ""}, ColorsWords()},
      {{"tarnvik-cli", "capture", "--format", "b"}, {"bmp"}},
      {{"tarnvik-cli", "record", "-p", ""}, {"/dev/ttyUSB7"}},
      {{"tarnvik-cli", "capture", "-o", "sh"}, {"shot.png"}},
      {{"tarnvik-cli", "capture", "--scale", ""}, {}},
      {{"tarnvik-cli", "info", "--r"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line[c.line.size() - 2] + " " + c.line.back());
    EXPECT_EQ(Complete(c.line), c.offered);
  }
}

// After "COMMAND -" every option of that command is offered, and no other.
TEST_F(BashCompletion, OffersEachCommandsOptions) {
  for (const CliCommandInfo& info : CliCommands()) {
    std::set<std::string> names;
    for (const CliOption* option : OptionsOf(info.command)) {
      names.insert(std::string("--") + option->name);
      if (option->letter != 0) names.insert(std::string("-") + option->letter);
    }
    EXPECT_EQ(Complete({"tarnvik-cli", info.word, "-"}), names) << info.word;
  }
}

bool Installed(const std::string& program, const ScratchFolder& folder) {
  ChildProgram which(folder / "which", folder / "which-err");
  return which.Run({"sh", "-c", "command -v " + program}, kGuard) == 0;
}

// fish, where it is installed, completes as bash does ('complete -C' prints what it offers,
// a word and its description a line).
TEST(FishCompletion, OffersTheWordsThatFit) {
  ScratchFolder folder;
  if (!Installed("fish", folder)) GTEST_SKIP() << "fish is not installed";
  std::ofstream(folder / "completion.fish") << CompletionScript(CompletionShell::kFish);
  struct Case {
    const char* line;
    std::set<std::string> offered;
  };
  const Case cases[] = {
      {"tarnvik-cli re", {"record", "reset"}},     {"tarnvik-cli help d", {"doctor"}},
      {"tarnvik-cli capture --col", {"--colors"}}, {"tarnvik-cli record --colors ", ColorsWords()},
      {"tarnvik-cli info -p ", {"/dev/ttyUSB7"}},  {"tarnvik-cli ports --", {"--help", "--json"}},
  };
  for (const Case& c : cases) {
    const std::string script =
        "function tarnvik-cli; printf '/dev/ttyUSB7: FT232R USB UART (FTDI)\\n'; end\n"
        "source '" +
        folder / "completion.fish" +
        "'\n"
        "complete -C '" +
        c.line + "' | cut -f 1\n";
    ChildProgram fish(folder / "out", folder / "err");
    EXPECT_EQ(fish.Run({"fish", "--no-config", "-c", script}, kGuard), 0) << fish.Errors();
    EXPECT_EQ(WordsOf(fish.Output()), c.offered) << c.line;
  }
}

// zsh, where it is installed, reads its script without a syntax error.
TEST(ZshCompletion, ReadsItsScript) {
  ScratchFolder folder;
  if (!Installed("zsh", folder)) GTEST_SKIP() << "zsh is not installed";
  std::ofstream(folder / "_tarnvik-cli") << CompletionScript(CompletionShell::kZsh);
  ChildProgram zsh(folder / "out", folder / "err");
  EXPECT_EQ(zsh.Run({"zsh", "-n", folder / "_tarnvik-cli"}, kGuard), 0) << zsh.Errors();
}

}  // namespace
}  // namespace cli_testing
