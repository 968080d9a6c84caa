// tarnvik-cli explore and compare against the feature phone program: the keys it must never
// press are refused before the port is opened; two firmwares mapped end to end, then compared:
// exactly the page firmware 2 adds and the one it changes are named.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/tour_file.h"
#include "cli_process.h"
#include "explore/atlas_files.h"
#include "explore/json_value.h"
#include "explore/png_file.h"
#include "phone/feature_phone.h"
#include "phone_program.h"
#include "scratch_folder.h"

namespace cli_testing {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(Explore, RefusesKeysItMustNeverPressBeforeThePortIsOpened) {
  struct Case {
    std::vector<std::string> options;
    std::string error;
  };
  const Case cases[] = {
      {{"--keys", "^VS"}, "--keys may not hold S (send): it starts a call"},
      {{"--keys", "MP"}, "--keys may not hold P (power): it switches the phone off"},
      {{"--keys", "l"}, "--keys may not hold L: it locks the keypad"},
      {{"--keys", "R"}, "--keys may not hold R (recall): it redials"},
      {{"--keys", ""}, "--keys needs at least one key"},
      {{"--keys", "MVm"}, "--keys names M twice"},
      {{"--keys", "MW"}, "--keys may not hold W: it is a pause, not a key"},
      {{"--keys", "M;a;"}, "--keys takes single keys: ';' is none"},
      {{"--hold", "6"},
       "--hold may be at most 5 for explore: E held long switches many phones off"},
      {{"--avoid", "M,,V"},
       "--avoid takes paths of keys from the idle screen, a comma between them"},
      {{"--max-screens", "0"}, "--max-screens takes a number from 1 to 100000"},
      {{"--minutes", "0"}, "--minutes takes a number of minutes above 0"},
  };
  testing_support::ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::vector<std::string> arguments = {"explore", "--port", folder / "no-such-tty", "--output",
                                          folder / "atlas"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    CliProcess cli;
    EXPECT_EQ(cli.Run(arguments), 2);
    EXPECT_NE(cli.Errors().find("tarnvik-cli: " + c.error), std::string::npos) << cli.Errors();
    EXPECT_FALSE(std::filesystem::exists(folder / "atlas"));
  }
  CliProcess cli;
  EXPECT_EQ(cli.Run({"compare", "--output", folder / "c", folder / "old"}), 2);
  EXPECT_NE(cli.Errors().find("NEW is required"), std::string::npos) << cli.Errors();
}

#ifdef TARNVIK_PHONE_PROGRAM
// One firmware mapped: the atlas's files, and the phone's own log of forbidden keys left empty.
Atlas Map(const std::string& firmware, const std::string& folder) {
  testing_support::ScratchFolder logs;
  testing_support::PhoneProgram phone;
  std::string error;
  const std::string faults = logs / "faults.log";
  EXPECT_TRUE(phone.Start(
      TARNVIK_PHONE_PROGRAM,
      {"--no-announce", "--depth", "bw", "--firmware", firmware, "--fault-log", faults}, &error))
      << error;
  CliProcess cli;
  cli.Start({"explore", "--port", phone.DevicePath(), "--output", folder, "--hold", "0", "--pause",
             "0", "--settle", "0", "--learn", "700", "--json"});
  const int status = cli.Wait(std::chrono::minutes(3));
  EXPECT_EQ(status, 0) << cli.Errors();
  EXPECT_EQ(ReadText(faults), "") << "keys pressed that must never be";
  // A JSON line a screen, then the end.
  std::istringstream lines(cli.Output());
  std::vector<JsonValue> said;
  for (std::string line; std::getline(lines, line);) {
    said.emplace_back();
    EXPECT_TRUE(ParseJson(line, &said.back(), &error)) << line;
  }
  Atlas atlas;
  EXPECT_TRUE(ReadAtlas(folder, &atlas, &error)) << error;
  EXPECT_FALSE(said.empty());
  if (!said.empty()) {
    EXPECT_EQ(said.back()["end"].text, "finished");
    EXPECT_EQ(said.back()["screens"].number, static_cast<double>(atlas.screens.size()));
    EXPECT_EQ(said.size(), atlas.screens.size() + 1);
  }
  return atlas;
}

// Ctrl-C once two screens are found: the atlas holds them and the moves left untried, the
// phone is back in AT mode, and --resume takes it up.
TEST(Explore, CtrlCWritesTheAtlasOfWhatWasFound) {
  testing_support::ScratchFolder folder;
  testing_support::PhoneProgram phone;
  std::string error;
  ASSERT_TRUE(phone.Start(
      TARNVIK_PHONE_PROGRAM,
      {"--no-announce", "--depth", "bw", "--feature-phone", "--fault-log", folder / "faults.log"},
      &error))
      << error;
  CliProcess cli;
  cli.Start({"explore", "--port", phone.DevicePath(), "--output", folder / "atlas", "--hold", "0",
             "--pause", "0", "--settle", "0", "--learn", "700", "--scale", "2", "--json"});
  // The JSON line of the second screen found.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (cli.Output().find("{\"screens\":2,") == std::string::npos &&
         std::chrono::steady_clock::now() < guard)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_NE(cli.Output().find("{\"screens\":2,"), std::string::npos) << cli.Errors();
  cli.Signal(SIGINT);
  EXPECT_EQ(cli.Wait(std::chrono::seconds(30)), 130);
  EXPECT_NE(cli.Errors().find("atlas " + folder / "atlas/index.html"), std::string::npos)
      << cli.Errors();
  Atlas stopped;
  ASSERT_TRUE(ReadAtlas(folder / "atlas", &stopped, &error)) << error;
  EXPECT_GE(stopped.screens.size(), 2u);
  EXPECT_FALSE(stopped.untried.empty());
  // --scale: each picture enlarged beside its 1:1 one.
  Picture enlarged;
  ASSERT_TRUE(ReadPngBytes(ReadText(folder / "atlas/s1-x2.png"), &enlarged, &error)) << error;
  EXPECT_EQ(enlarged.Width(), 2 * stopped.screens[1].picture.Width());
  // The phone answers in AT mode: the resumed run starts with E and goes on.
  CliProcess resumed;
  resumed.Start({"explore", "--port", phone.DevicePath(), "--output", folder / "atlas", "--hold",
                 "0", "--pause", "0", "--settle", "0", "--learn", "700", "--max-screens", "6",
                 "--resume", folder / "atlas", "-q"});
  EXPECT_EQ(resumed.Wait(std::chrono::minutes(2)), 0) << resumed.Errors();
  Atlas more;
  ASSERT_TRUE(ReadAtlas(folder / "atlas", &more, &error)) << error;
  EXPECT_EQ(more.screens.size(), 6u);
  for (std::size_t i = 0; i < stopped.screens.size(); ++i)
    EXPECT_EQ(more.screens[i].path, stopped.screens[i].path);
  EXPECT_EQ(ReadText(folder / "faults.log"), "");
}

TEST(Explore, MapsBothFirmwaresAndCompareNamesTheAddedAndTheChangedScreen) {
  testing_support::ScratchFolder folder;
  const Atlas first = Map("1", folder / "fw1");
  const Atlas second = Map("2", folder / "fw2");
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(first.phone.firmware, "21");
  EXPECT_EQ(second.phone.firmware, "22");
  EXPECT_EQ(second.screens.size(), first.screens.size() + 1);

  // The files beside the pictures: every picture inside the page, with its path and links to
  // where its keys lead; the graph; a tour of every screen.
  const std::string page = ReadText(folder / "fw1/index.html");
  const std::string dot = ReadText(folder / "fw1/atlas.dot");
  const std::string tour = ReadText(folder / "fw1/tour.txt");
  for (std::size_t i = 0; i < first.screens.size(); ++i) {
    const std::string id = Atlas::Id(static_cast<int>(i));
    EXPECT_TRUE(std::filesystem::exists(folder / ("fw1/" + id + ".png"))) << id;
    EXPECT_NE(page.find("<li class=\"screen\" id=\"" + id + "\""), std::string::npos) << id;
    EXPECT_NE(page.find("href=\"#" + id + "\""), std::string::npos) << id;
    EXPECT_NE(dot.find("  " + id + " [label="), std::string::npos) << id;
    EXPECT_NE(tour.find(id + ": E" + first.screens[i].path + "\n"), std::string::npos) << id;
  }
  EXPECT_EQ(page.find("http"), std::string::npos) << "the page loads nothing from elsewhere";
  // The tour is one `tour` reads: a step a screen, in the atlas's order.
  const TourFile parsed = ParseTour(tour);
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.steps.size(), first.screens.size());
  EXPECT_EQ(dot.rfind("digraph atlas {\n", 0), 0u);

  CliProcess cli;
  ASSERT_EQ(cli.Run({"compare", folder / "fw1", folder / "fw2", "--output", folder / "diff"}), 0)
      << cli.Errors();
  EXPECT_NE(cli.Errors().find("compare: 1 added, 0 removed, 1 changed"), std::string::npos)
      << cli.Errors();
  JsonValue compared;
  std::string error;
  ASSERT_TRUE(ParseJson(ReadText(folder / "diff/compare.json"), &compared, &error)) << error;
  ASSERT_EQ(compared["added"].items.size(), 1u);
  ASSERT_EQ(compared["changed"].items.size(), 1u);
  EXPECT_TRUE(compared["removed"].items.empty());
  // What firmware 2 added and changed, as its own model names them.
  auto nameOf = [](const std::string& path) {
    phone::FeaturePhone model(2);
    for (const char key : path) model.Press({key, false}, 0);
    return model.ScreenName();
  };
  const JsonValue& added = compared["added"].items[0];
  const JsonValue& changed = compared["changed"].items[0];
  EXPECT_EQ(nameOf(added["path"].text), "Help 3");
  EXPECT_TRUE(added["old"].Is(JsonValue::Kind::kNull));
  EXPECT_EQ(nameOf(changed["path"].text), "Sound");
  EXPECT_EQ(second.ScreenOfPath(changed["path"].text), second.ScreenOfId(changed["new"].text));
  EXPECT_TRUE(std::filesystem::exists(
      folder / ("diff/" + changed["old"].text + "-" + changed["new"].text + ".png")));
  EXPECT_NE(ReadText(folder / "diff/index.html").find("changed"), std::string::npos);
}
#endif

}  // namespace
}  // namespace cli_testing
