// tarnvik-cli keys, capture --keys and tour against the virtual phone with a keypad: the keys
// reach the phone and the pictures show the screens they lead to, in every depth; bad keys
// never reach the phone; a phone that refuses keypad control is named as such.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/tour_file.h"
#include "cli/tour_report.h"
#include "cli_phone.h"
#include "cli_process.h"
#include "phone/display_encoder.h"
#include "phone/phone_screens.h"
#include "picture_files.h"
#include "screenshot/color_depth.h"

namespace cli_testing {
namespace {

using phone::ColorDepth;

// The phone has to be asked before it can refuse, so this goes with exit status 1, while bad
// arguments end with 2 and no byte sent.
constexpr char kRefused[] =
    "tarnvik-cli: the phone does not take key presses (AT+CKPD answered ERROR)";

// `refuse` leaves the keypad option on and sets a fault beside it, so a refusing phone differs
// from a working one in that fault alone.
phone::PhoneOptions KeypadPhone(ColorDepth depth = ColorDepth::k4096, bool refuse = false) {
  phone::PhoneOptions options;
  options.keypad = true;
  options.depth = depth;
  options.faults.refuseKeypad = refuse;
  return options;
}

// The picture a capture of the phone's screen after `keys` gives in `depth`.
Picture ScreenAfter(const std::string& keys, ColorDepth depth) {
  // A new set of screens starts from the beginning, so `keys` must hold all keys since the phone
  // started, not just those of the last step.
  phone::PhoneScreens screens;
  for (const char key : keys) screens.Press({key, false});
  // Encoding and decoding in the same depth gives the expected picture the colour loss of a real
  // capture, which lets the tests compare for equality.
  return DecodedDump(phone::EncodeDisplay(screens.Draw(), depth, false), false);
}

// A file that can't be opened reads as empty text, so a check that something is absent needs
// another one beside it that something is present.
std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(Keys, PressesTheKeysOrSaysWhyNot) {
  struct Case {
    const char* name;
    bool refuse;
    std::vector<std::string> arguments;  // after "keys -p DEVICE"
    int status;
    // Key positions in the messages count from 1: in M>Z the Z is at position 3.
    std::string lastLine;  // its start
    bool phoneTouched;
  };
  // The screen is checked once the command has ended: the phone must have pressed the keys by
  // then. It lets each key go a pause before the command's wait ends; a pause of a few tenths
  // keeps a phone thread that a busy machine wakes late on time.
  const Case cases[] = {
      {"pressed", false, {"M>", "--pause", "3"}, 0, "keys pressed: M>", true},
      {"held and paused",
       false,
       {"--hold", "0", "--pause", "2", "m>"},
       0,
       "keys pressed: m>",
       true},
      {"refused by the phone", true, {"M>"}, 1, kRefused, true},
      {"not a key", false, {"M>Z"}, 2, "tarnvik-cli: \"Z\" is not a key at position 3", false},
      {"held too long",
       false,
       {"--hold", "256", "M"},
       2,
       "tarnvik-cli: --hold takes tenths of a second from 0 to 255",
       false},
      {"no keys", false, {}, 2, "tarnvik-cli: KEYS is required", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto phone = StartPhone(KeypadPhone(ColorDepth::k4096, c.refuse));
    ASSERT_TRUE(phone);
    std::vector<std::string> arguments{"keys", "-p", phone->DevicePath()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    CliProcess cli;
    EXPECT_EQ(cli.Run(arguments), c.status) << cli.Errors();
    const std::string errors = cli.Errors();
    EXPECT_NE(errors.find(c.lastLine), std::string::npos) << errors;
    // A refusal is itself an answer from the phone, so the refused case counts as touched.
    EXPECT_EQ(phone->BytesHeard() > 0, c.phoneTouched);
    const bool pressed = c.status == 0;
    // This checks both ways: a failed case must not show the screen after M>. For M>Z that proves
    // the good keys before the bad one were not pressed either. The case with m> expects the same
    // screen as M>, so the small letter must act as the capital one.
    EXPECT_EQ(phone->ShownPicture() == ScreenAfter("M>", phone::ColorDepth::k4096), pressed);
  }
}

TEST(Keys, CaptureWithKeysPhotographsTheScreenTheyLeadTo) {
  const auto phone = StartPhone(KeypadPhone(ColorDepth::k256));
  ASSERT_TRUE(phone);
  CliProcess cli;
  const std::string file = cli.PathFor("menu.png");
  ASSERT_EQ(cli.Run({"capture", "-p", phone->DevicePath(), "--keys", "M>V[", "-o", file}), 0)
      << cli.Errors();
  const std::optional<Picture> written = LoadPictureFile(file);
  ASSERT_TRUE(written);
  // The expected picture is made in 256 colours like the phone's, since another depth could round
  // the colours differently.
  EXPECT_EQ(*written, ScreenAfter("M>V[", ColorDepth::k256));

  // A second phone is needed because the refusal is set when a phone starts.
  const auto refusing = StartPhone(KeypadPhone(ColorDepth::k256, true));
  ASSERT_TRUE(refusing);
  const std::string none = cli.PathFor("none.png");
  EXPECT_EQ(cli.Run({"capture", "-p", refusing->DevicePath(), "--keys", "M", "-o", none}), 1);
  EXPECT_EQ(cli.LastErrorLine(),
            "tarnvik-cli: capture failed: the phone does not take key presses (AT+CKPD "
            "answered ERROR)");
  // A refused key must not leave an empty or half-written picture behind.
  EXPECT_FALSE(std::filesystem::exists(none));
}

struct TourStepCase {
  std::string name;
  std::string keys;
};

// The keys add up from step to step, as the phone stays on the screen it has reached: "list" is
// the screen after M>[ and "page" the one after M>[V[. Changing a step changes the expected
// picture of each later one. "idle" presses nothing and shows the starting screen.
const std::vector<TourStepCase> kMenuTour = {
    {"idle", ""}, {"menu", "M"}, {"contacts", ">"}, {"list", "["}, {"page", "V["}};

// The comment and the blank line at the top make each tour run skip both before its first step.
std::string TourText(const std::vector<TourStepCase>& steps) {
  std::string text = "# the menus\n\n";
  for (const TourStepCase& step : steps) text += step.name + ": " + step.keys + "\n";
  return text;
}

TEST(Tour, PhotographsEveryScreenPixelExactInEveryDepth) {
  // The leading :: picks the program's own depth type; the plain name means the virtual phone's
  // here. The word links the two, so a depth added to the program fails below until the phone
  // knows it too.
  for (const ::ColorDepth& row : ColorDepths()) {
    const std::string word(row.word);
    SCOPED_TRACE(word);
    const std::optional<ColorDepth> depth = phone::DepthForWord(word);
    ASSERT_TRUE(depth) << "the virtual phone has no " << word;
    const auto phone = StartPhone(KeypadPhone(*depth));
    ASSERT_TRUE(phone);
    CliProcess cli;
    const std::string tourFile = cli.PathFor("menus.tour");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // command reads it.
    std::ofstream(tourFile) << TourText(kMenuTour);
    const std::string folder = cli.PathFor("menus");
    ASSERT_EQ(cli.Run({"tour", "-p", phone->DevicePath(), tourFile, "-o", folder, "-c", word}), 0)
        << cli.Errors();

    std::string keysSoFar;
    for (const TourStepCase& step : kMenuTour) {
      SCOPED_TRACE(step.name);
      keysSoFar += step.keys;
      const std::optional<Picture> written = LoadPictureFile(folder + "/" + step.name + ".png");
      ASSERT_TRUE(written);
      EXPECT_EQ(*written, ScreenAfter(keysSoFar, *depth));
    }
    const std::string json = ReadText(folder + "/tour.json");
    for (const TourStepCase& step : kMenuTour) {
      // The match stops before the number of seconds, which differs from run to run.
      EXPECT_NE(json.find("{\"name\": \"" + step.name + "\", \"keys\": \"" + step.keys +
                          "\", \"file\": \"" + step.name + ".png\", \"seconds\": "),
                std::string::npos)
          << json;
    }
    EXPECT_EQ(json.find("failed"), std::string::npos) << json;
    const std::string sheet = ReadText(folder + "/index.html");
    std::size_t pictures = 0;
    // The 27 characters are src=" (5) and data:image/png;base64, (22). Searching on from at + 1
    // steps past the match just found, or the loop would not end.
    for (auto at = sheet.find("src=\""); at != std::string::npos; at = sheet.find("src=\"", at + 1))
      EXPECT_EQ(sheet.compare(at, 27, "src=\"data:image/png;base64,"), 0) << "loads nothing";
    for (auto at = sheet.find("<img"); at != std::string::npos; at = sheet.find("<img", at + 1))
      ++pictures;
    EXPECT_EQ(pictures, kMenuTour.size());
    EXPECT_LT(sheet.find(">idle<"), sheet.find(">page<")) << "in the tour's order";
  }
}

// The idle step sends no keys, so even a refusing phone gets through it; the M of the second step
// is the first key it can refuse.
TEST(Tour, AFailedStepEndsTheTourAndKeepsWhatWasTaken) {
  const auto phone = StartPhone(KeypadPhone(ColorDepth::k4096, true));
  ASSERT_TRUE(phone);
  CliProcess cli;
  const std::string tourFile = cli.PathFor("menus.tour");
  std::ofstream(tourFile) << TourText(kMenuTour);
  const std::string folder = cli.PathFor("menus");
  EXPECT_EQ(cli.Run({"tour", "-p", phone->DevicePath(), tourFile, "-o", folder}), 1);

  EXPECT_TRUE(std::filesystem::exists(folder + "/idle.png"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/menu.png"));
  const std::string json = ReadText(folder + "/tour.json");
  EXPECT_NE(json.find("{\"name\": \"menu\", \"keys\": \"M\", \"file\": null, \"seconds\": "),
            std::string::npos)
      << json;
  // The text runs on through the closing brackets, which shows that the failed step is the last
  // entry and that the report is still complete JSON.
  EXPECT_NE(json.find("\"outcome\": \"failed: the phone does not take key presses (AT+CKPD "
                      "answered ERROR)\"}\n]}"),
            std::string::npos)
      << json;
  EXPECT_EQ(json.find("contacts"), std::string::npos) << "no step after the failed one";
  EXPECT_TRUE(std::filesystem::exists(folder + "/index.html"));
}

// The first line is a good step, yet nothing of it may run: the whole file is checked first. The
// position counts within the keys, not the line, so the ? of M? is at 2.
TEST(Tour, ABadTourFileIsRefusedBeforeThePhoneIsTouched) {
  const auto phone = StartPhone(KeypadPhone());
  ASSERT_TRUE(phone);
  CliProcess cli;
  const std::string tourFile = cli.PathFor("bad.tour");
  std::ofstream(tourFile) << "idle:\nmenu: M?\n";
  const std::string folder = cli.PathFor("out");
  EXPECT_EQ(cli.Run({"tour", "-p", phone->DevicePath(), tourFile, "-o", folder}), 2);
  EXPECT_NE(
      cli.Errors().find("tarnvik-cli: " + tourFile + ": line 2: \"?\" is not a key at position 2"),
      std::string::npos)
      << cli.Errors();
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(phone->BytesHeard(), 0u);
}

TEST(TourFile, NamesTheFirstLineItCannotTake) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"menu M\n", "line 1: \"NAME: KEYS\" expected"},
      {": M\n", "line 1: a step needs a name before the colon"},
      {"my menu: M\n", "line 1: the name \"my menu\" may hold only letters, digits, - and _"},
      {"a: M\n# a comment\na: V\n", "line 3: the name \"a\" is taken by an earlier step"},
      {"a: M\nb: 1;2\n", "line 2: text without its closing \";\" at position 2"},
      {"# nothing\n\n", "the tour has no steps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TourFile tour = ParseTour(c.text);
    EXPECT_TRUE(tour.error.starts_with(c.error)) << tour.error;
    // A bad line discards the good steps before it too, so a caller can't run half a tour.
    EXPECT_TRUE(tour.steps.empty());
  }
}

// A # opens a comment only as the first character of a line that isn't blank; after the colon it
// is a key. The first colon splits name from keys, so the one inside ;a b: c; stays. Blanks around
// both parts and the carriage return are dropped, while those inside typed text are kept.
TEST(TourFile, ReadsStepsCommentsAndKeysThatLookLikeComments) {
  const TourFile tour = ParseTour(
      "# the menus\n"
      "\n"
      "  idle:\n"
      "hash-key :  # \r\n"
      "typed_2: ;a b: c;\n"
      "   # indented comment\n"
      "Menu-1: M1\n");
  EXPECT_EQ(tour.error, "");
  // This must stop the test on a wrong count, because the loop below indexes `expected` by the
  // number of steps read.
  ASSERT_EQ(tour.steps.size(), 4u);
  const std::pair<std::string, std::string> expected[] = {
      {"idle", ""}, {"hash-key", "#"}, {"typed_2", ";a b: c;"}, {"Menu-1", "M1"}};
  for (std::size_t i = 0; i < tour.steps.size(); ++i) {
    EXPECT_EQ(tour.steps[i].name, expected[i].first);
    EXPECT_EQ(tour.steps[i].keys, expected[i].second);
  }
}

TEST(TourReport, Base64IsTheStandardOne) {
  // One, two and three bytes cover both paddings and none. The last case has a zero byte, hence
  // its explicit length, and a byte above 127, which would spoil the result if taken as negative.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\xFF\x00\x7F", 3), "/wB/"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(Base64(bytes), text);
}

TEST(TourReport, EscapesWhatTheKeysAndReasonsMayHold) {
  // An empty file name stands for a step without a picture: null in the JSON and no image in the
  // sheet.
  const std::vector<TourRecord> records = {
      {"typed", ";a\\b<c>&;", "typed.png", 1.25, "ok"},
      {"menu", "M", "", 0.5, "failed: the phone said \"no\"\tthen nothing"},
  };
  EXPECT_EQ(TourJson(records),
            "{\"steps\": [\n"
            "  {\"name\": \"typed\", \"keys\": \";a\\\\b<c>&;\", \"file\": \"typed.png\", "
            "\"seconds\": 1.250, \"outcome\": \"ok\"},\n"
            "  {\"name\": \"menu\", \"keys\": \"M\", \"file\": null, \"seconds\": 0.500, "
            "\"outcome\": \"failed: the phone said \\\"no\\\"\\u0009then nothing\"}\n"
            "]}\n");
  // The second list holds the picture bytes, one entry for each record in the same order. They are
  // embedded as given: the three letters PNG become UE5H.
  const std::string sheet = ContactSheet(records, {"PNG", ""});
  // HTML and JSON escape different characters: the backslash stays single here but is doubled in
  // the JSON, and the angle brackets and ampersand the other way round.
  EXPECT_NE(sheet.find("<span class=\"keys\">;a\\b&lt;c&gt;&amp;;</span>"), std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find("src=\"data:image/png;base64,UE5H\""), std::string::npos);
  EXPECT_NE(sheet.find("failed: the phone said &quot;no&quot;"), std::string::npos);
  EXPECT_EQ(sheet.find("<img alt=\"menu\""), std::string::npos) << "no picture, no image";
}

}  // namespace
}  // namespace cli_testing
