// The command table's rows against the option table's: a command takes options by groups, so a
// row can take two groups that both name an option, or an option row can be left in a group
// that no command reads. Either slips past the help and the parser unseen.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cli/cli_options.h"

namespace cli_testing {
namespace {

// Two rows of one name for a command would be two entries in its help and a parser that
// refuses to start; two of one letter, a short form that means either.
TEST(CommandTable, EachCommandTakesEachNameAndLetterOnce) {
  std::set<std::string> words;
  for (const CliCommandInfo& info : CliCommands()) {
    SCOPED_TRACE(info.word);
    EXPECT_TRUE(words.insert(info.word).second) << "a second command named " << info.word;
    std::set<std::string> names;
    std::set<char> letters;
    for (const CliOption* option : OptionsOf(info.command)) {
      EXPECT_TRUE(names.insert(option->name).second) << "--" << option->name << " twice";
      if (option->letter != 0) {
        EXPECT_TRUE(letters.insert(option->letter).second) << "-" << option->letter << " twice";
      }
    }
  }
  EXPECT_EQ(words.count("help"), 0u) << "help is the help's own word";
}

// An option row that no command takes is in no help, no completion and no parser.
TEST(CommandTable, EveryOptionRowIsTakenBySomeCommand) {
  for (const CliOption& option : CliOptions()) {
    bool taken = false;
    for (const CliCommandInfo& info : CliCommands()) taken = taken || Takes(info, option);
    EXPECT_TRUE(taken) << "--" << option.name << ": " << option.help;
  }
}

}  // namespace
}  // namespace cli_testing
