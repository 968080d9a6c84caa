// The switch to a faster line after the memory check: taken by a phone that can, refused by
// one that cannot and then the high speed instead, and the way back when the phone does not
// answer or stops answering at the new speed; the port always ends at the phone's speed. A
// phone left in BFB mode at a faster line is found by the searches that look there.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "bfb/bfb_mode.h"
#include "bfb/high_speed_switch.h"
#include "bfb/line_speeds.h"
#include "bfb/stranded_phone.h"
#include "hex_text.h"
#include "phone_line.h"
#include "pty_pair.h"
#include "scripted_peer.h"

namespace {

using protocol_testing::PhoneLine;
using testing_support::FromHex;

// Drives the speed switch and the search for a stranded phone through tables of cases, each on a
// fresh line, and then checks what both say in words. Where a phone's own state matters, the far
// end is a virtual phone that can be asked for its speed and mode; where it has to stay silent at
// a chosen moment, it is a scripted peer that answers from a map of frames. Results are compared
// with the speed the port is left at, so a right return value on a wrongly set port still fails.
const LineSpeed& Row(std::int32_t baud) {
  const LineSpeed* row = LineSpeedFor(baud);
  EXPECT_NE(row, nullptr) << baud;
  // EXPECT_NE records the failure but does not stop the test, so a valid row must still be
  // returned for the reference.
  return row != nullptr ? *row : LineSpeedOf(LineSpeedRole::kHighSpeed);
}

TEST(SwitchToHighSpeed, AFasterLineIsTakenOrTheHighSpeedInstead) {
  struct Case {
    const char* name;
    unsigned maxSpeed;  // the phone's
    std::int32_t wanted;
    std::int32_t reached;
    // Tells whether the wanted speed was missed, not whether the line ended at 115200: the last
    // row asks for 115200, gets it and expects false.
    bool fellBack;
  };
  // There is no step in between: a phone of 230400 asked for 460800 ends at 115200, not at 230400.
  const Case cases[] = {
      {"460800 taken", 460800, 460800, 460800, false},
      {"230400 taken", 460800, 230400, 230400, false},
      {"460800 refused by a phone of 230400", 230400, 460800, 115200, true},
      {"460800 refused by a phone of 115200", 115200, 460800, 115200, true},
      {"the high speed as always", 115200, 115200, 115200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone::PhoneOptions options;
    options.startBfb = true;
    options.maxSpeed = c.maxSpeed;
    PhoneLine line(options, 57600);
    // A failed ASSERT returns from the whole test, so the remaining rows are then not run.
    ASSERT_TRUE(line.Started());

    const HighSpeedResult result = SwitchToHighSpeed(line.port, line.ui, line.ui, Row(c.wanted));

    EXPECT_EQ(result.baudRate, c.reached);
    EXPECT_EQ(result.fellBack, c.fellBack);
    EXPECT_EQ(line.TtySpeed(), static_cast<unsigned>(c.reached));
    EXPECT_EQ(line.phone.ListeningBaud(), static_cast<unsigned>(c.reached));
    // Equal numbers alone do not show that bytes get through, so a real exchange closes each case.
    EXPECT_TRUE(PingBfb(line.port)) << "the phone answers at the port's speed";
  }
}

TEST(SwitchToHighSpeed, APhoneThatGoesQuietIsAskedForTheHighSpeed) {
  const std::string fast(LineSpeedFor(460800)->speedFrame);
  const std::string high(LineSpeedOf(LineSpeedRole::kHighSpeed).speedFrame);
  const std::string highTaken(LineSpeedOf(LineSpeedRole::kHighSpeed).accepted);
  const std::string fastTaken(LineSpeedFor(460800)->accepted);
  struct Case {
    const char* name;
    // A frame left out of the map is one the peer does not answer; pings are in no row, so even an
    // accepted 460800 fails its check.
    std::map<std::string, std::string> frameReplies;  // hex
    // 0 means that no speed was agreed, and the port is then back at the 57600 it was opened with.
    std::int32_t reached;
    std::int32_t portAfter;
  };
  const Case cases[] = {
      {"taken, then no ping answered at 460800",
       {{fast, fastTaken}, {high, highTaken}},
       115200,
       115200},
      {"no answer to the fast frame", {{high, highTaken}}, 115200, 115200},
      {"no answer to any speed frame", {}, 0, 57600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> replies;
    // The speed table holds frames as hex text, while the peer compares raw bytes.
    for (const auto& [frame, reply] : c.frameReplies) replies[FromHex(frame)] = FromHex(reply);
    testing_support::PtyPair pty;
    testing_support::ScriptedPeer peer(pty, {}, replies);
    RecordingFrontEnd ui;
    TATCommand port(&ui);
    port.SetPortSettings(pty.SlavePath(), 57600, 8, "1", "none", kExchangeTimeouts);
    ASSERT_TRUE(port.OpenPort());

    const HighSpeedResult result = SwitchToHighSpeed(port, ui, ui, *LineSpeedFor(460800));

    EXPECT_EQ(result.baudRate, c.reached);
    // True even when nothing was reached, so only baudRate tells a slower line from none.
    EXPECT_TRUE(result.fellBack);
    EXPECT_EQ(port.BaudRate(), c.portAfter);
  }
}

TEST(FellBackLine, NamesTheSpeedAskedForAndTheHighSpeed) {
  EXPECT_EQ(FellBackLine(*LineSpeedFor(460800)),
            "the phone did not take 460800 baud; going on at 115200");
  EXPECT_EQ(FellBackLine(*LineSpeedFor(230400)),
            "the phone did not take 230400 baud; going on at 115200");
}

TEST(ReturnStrandedPhone, AFasterLineIsSearchedWhenTheSearchLooksThere) {
  struct Case {
    const char* name;
    unsigned speed;  // where the phone was left
    // Sets the order of the search, not its extent: both values cover the same five speeds.
    StrandedSearch search;
    std::int32_t found;
  };
  const Case cases[] = {
      {"460800 after a fast run", 460800, StrandedSearch::kAfterFastLine, 460800},
      {"230400 after a fast run", 230400, StrandedSearch::kAfterFastLine, 230400},
      {"115200 after a fast run", 115200, StrandedSearch::kAfterFastLine, 115200},
      {"460800 after the usual speeds", 460800, StrandedSearch::kUsual, 460800},
      {"230400 after the usual speeds", 230400, StrandedSearch::kUsual, 230400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone::PhoneOptions options;
    options.startBfb = true;
    options.startBfbBaud = c.speed;
    PhoneLine line(options, 57600);
    ASSERT_TRUE(line.Started());
    ASSERT_TRUE(line.port.OpenPort());

    // With the phone at 230400 after a fast run, 460800 is tried first and stays silent, then
    // 230400 answers.
    const StrandedPhone stranded = ReturnStrandedPhone(line.port, line.ui, c.search);

    EXPECT_EQ(stranded.baudRate, c.found);
    EXPECT_EQ(stranded.returned, c.found != 0);
    // Asks the phone itself, so the leave frame must have arrived and not merely been sent.
    EXPECT_EQ(line.phone.Mode(), c.found != 0 ? phone::PhoneMode::kAt : phone::PhoneMode::kBfb);
    EXPECT_EQ(line.TtySpeed(), 57600u) << "the port's speed given back";
  }
}

TEST(StrandedPhoneReport, NamesTheSpeedsSearched) {
  // A default result counts as nothing found by the usual search, which the first text relies on.
  StrandedPhone none;
  EXPECT_EQ(StrandedPhoneReport(none),
            "no phone in BFB mode at 115200, 57600, 19200, 460800 or 230400 baud");
  none.search = StrandedSearch::kAfterFastLine;
  EXPECT_EQ(StrandedPhoneReport(none),
            "no phone in BFB mode at 460800, 230400, 115200, 57600 or 19200 baud");
}

}  // namespace
