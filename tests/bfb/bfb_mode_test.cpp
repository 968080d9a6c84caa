// BFB mode control against the virtual phone: results, the speed the tty runs at afterwards,
// and what reached the phone.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bfb/bfb_mode.h"
#include "bfb/developer_steps.h"
#include "bfb/setup_line_settings.h"
#include "phone_line.h"
#include "pty_pair.h"
#include "scripted_peer.h"

namespace {

using protocol_testing::Hex;
using protocol_testing::PhoneLine;
using Lines = std::vector<std::string>;

// Gives a phone that is already switched over, so a test can start with a BFB exchange and skip
// the AT command. Tests that need more, such as a fault, set it on the returned copy.
phone::PhoneOptions InBfbMode() {
  phone::PhoneOptions options;
  options.startBfb = true;
  return options;
}

TEST(EnterBfbMode, PhoneAlreadyInBfbModeGetsOnePingAndNothingElse) {
  // 57600 is both the starting speed and the speed a switch under auto ends at, so the evidence
  // that no switch took place is the list of frames and the event count, not the tty speed.
  PhoneLine line(InBfbMode(), 57600);
  ASSERT_TRUE(line.Started());
  line.ui.autoBaudRate = true;

  EXPECT_TRUE(EnterBfbMode(line.port, line.ui, line.ui));

  EXPECT_EQ(line.HeardUpTo("02010314"), Lines{"RX 02010314"});
  EXPECT_EQ(line.ui.processMessagesCalls, 0) << "no pause before the AT command";
  EXPECT_EQ(line.TtySpeed(), 57600u);
}

// Starts at 19200 so that the two rounds end differently: 57600 with auto, an untouched 19200
// without it.
TEST(EnterBfbMode, AcknowledgedSwitchRunsTheLineAt57600OnlyUnderAuto) {
  for (const bool autoBaudRate : {true, false}) {
    SCOPED_TRACE(autoBaudRate ? "auto" : "no auto");
    PhoneLine line({}, 19200);
    ASSERT_TRUE(line.Started());
    line.ui.autoBaudRate = autoBaudRate;

    // True in both rounds although the tty moves in just one of them: the result tells whether the
    // phone acknowledged the command, not whether the speed changed.
    EXPECT_TRUE(EnterBfbMode(line.port, line.ui, line.ui));

    EXPECT_EQ(line.TtySpeed(), autoBaudRate ? 57600u : 19200u);
    // The ping is noise to a phone in AT mode; the command goes out as typed, echo and all.
    EXPECT_EQ(line.HeardUpTo(Hex("at^sbfb=1\r")),
              (Lines{"NOISE 02010314", "RX " + Hex("at^sbfb=1\r")}));
    EXPECT_GT(line.ui.processMessagesCalls, 0) << "the wait before the command handles events";
    EXPECT_EQ(line.ui.AllMessages(), Lines{});
  }
}

// Auto is on for both phones, so what holds the line at 19200 is the missing acknowledgement and
// not the setting. The first phone hears the command and refuses it; the second listens at 9600
// and cannot make out a command sent at 19200.
TEST(EnterBfbMode, RefusalOrSilenceIsFalseAndKeepsTheSpeed) {
  phone::PhoneOptions refusing;
  refusing.faults.refuseBfb = true;
  phone::PhoneOptions deaf;  // an old phone that hears only 9600 baud
  deaf.atBaud = 9600;
  for (const auto& options : {refusing, deaf}) {
    PhoneLine line(options, 19200);
    ASSERT_TRUE(line.Started());
    line.ui.autoBaudRate = true;
    EXPECT_FALSE(EnterBfbMode(line.port, line.ui, line.ui));
    EXPECT_EQ(line.TtySpeed(), 19200u);
  }
}

// Replies read as they come: a phone that answers AT is in AT mode, so "at^sbfb=1" follows at
// once (no ping, no pause); an AT line it answered just before counts as that answer; a phone
// already in BFB mode takes the "AT" as noise and answers the ping. Leaving, an answer to "AT"
// says the phone is back.
TEST(EnterBfbMode, RepliesReadAsTheyComeAskAtInsteadOfPinging) {
  struct Case {
    const char* name;
    bool inBfbMode;
    const char* before;  // an AT line sent first, or null
    Lines heard;
  };
  const std::string at = Hex("AT\r");
  const std::string model = Hex("AT+CGMM\r");
  const std::string start = Hex("at^sbfb=1\r");
  const Case cases[] = {
      {"in AT mode", false, nullptr, {"RX " + at, "RX " + start}},
      {"AT answered just before", false, "AT+CGMM", {"RX " + model, "RX " + start}},
      {"in BFB mode", true, nullptr, {"NOISE " + at, "RX 02010314"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone::PhoneOptions options;
    options.startBfb = c.inBfbMode;
    PhoneLine line(options, 57600);
    ASSERT_TRUE(line.Started());
    line.port.SetReplyDriven(true);
    if (c.before != nullptr) {
      ASSERT_NE(line.port.SendAndWait(c.before, 100).find("OK"), std::string::npos);
    }

    EXPECT_TRUE(EnterBfbMode(line.port, line.ui, line.ui));

    EXPECT_EQ(line.HeardUpTo(c.heard.back().substr(c.heard.back().find(' ') + 1)), c.heard);
    EXPECT_EQ(line.ui.processMessagesCalls, 0) << "no pause";
    EXPECT_FALSE(line.port.AnsweredAt()) << "the phone is in BFB mode now";
  }
}

TEST(LeaveBfbMode, RepliesReadAsTheyComeTakeAnAnswerToAt) {
  PhoneLine line(InBfbMode(), 57600);
  ASSERT_TRUE(line.Started());
  line.port.SetReplyDriven(true);
  EXPECT_TRUE(LeaveBfbMode(line.port));
  EXPECT_EQ(line.HeardUpTo(Hex("AT\r")),
            (Lines{"RX 060A0C61745E737177653D320D0A", "RX " + Hex("AT\r")}));
  EXPECT_TRUE(line.port.AnsweredAt());
}

TEST(SwitchToHighSpeed, AcknowledgedSwitchRunsTheLineAt115200WithTheSetupPageSettings) {
  PhoneLine line(InBfbMode(), 57600);
  ASSERT_TRUE(line.Started());
  // The page holds all three settings as text. The port gives the data bits back as the number 7,
  // but the stop bits and the parity as text, hence the mixed comparisons below.
  line.ui.dataBitsText = "7";
  line.ui.stopBitsText = "2";
  line.ui.parityText = "even";

  EXPECT_TRUE(SwitchToHighSpeed(line.port, line.ui, line.ui));

  // This looks at the near end alone. The ping at the end of the test shows that the phone
  // followed, since it needs an exact answer at the new speed.
  EXPECT_EQ(line.TtySpeed(), 115200u);
  EXPECT_GT(line.ui.processMessagesCalls, 0);
  // The rest of the line comes from the setup page, not from what the port held before.
  EXPECT_EQ(line.port.DataBits(), 7);
  EXPECT_EQ(line.port.StopBits(), "2");
  EXPECT_EQ(line.port.Parity(), "even");
  EXPECT_TRUE(PingBfb(line.port)) << "both ends now run at 115200";
}

TEST(SwitchToHighSpeed, WithoutAnswerKeepsTheSpeedWhileHighSpeedButtonSwitchesAnyway) {
  {
    PhoneLine line({}, 57600);  // in AT mode: the speed frame gets no answer
    ASSERT_TRUE(line.Started());
    EXPECT_FALSE(SwitchToHighSpeed(line.port, line.ui, line.ui));
    EXPECT_EQ(line.TtySpeed(), 57600u);
  }
  {
    PhoneLine line({}, 57600);
    ASSERT_TRUE(line.Started());
    // Same silent phone and same starting speed as in the block above, but this step moves the tty
    // without needing an answer, and it shows no message about the silence.
    developer_steps::ForceHighSpeed(line.port, line.ui.Roles());
    EXPECT_EQ(line.TtySpeed(), 115200u);
    EXPECT_GT(line.ui.processMessagesCalls, 0);
    EXPECT_EQ(line.ui.AllMessages(), Lines{});
  }
}

// LeaveBfbMode judges by silence: it sends the leave frame, pings, and returns true when no valid
// answer comes back. The phone's own mode is therefore checked separately.
TEST(LeaveBfbMode, TrueOnceThePhoneStopsAnswering) {
  PhoneLine line(InBfbMode(), 57600);
  ASSERT_TRUE(line.Started());

  EXPECT_TRUE(LeaveBfbMode(line.port));

  EXPECT_EQ(line.phone.Mode(), phone::PhoneMode::kAt);
  // The ping right after the leave frame is noise to the phone, back in AT mode.
  EXPECT_EQ(line.HeardUpTo("02010314"),
            (Lines{"RX 060A0C61745E737177653D320D0A", "NOISE 02010314"}));
  EXPECT_EQ(line.TtySpeed(), 57600u);
}

TEST(LeaveBfbMode, FalseWhileThePhoneStillAnswers) {
  testing_support::PtyPair pty;
  // This far end answers each ping and has no reply to the leave frame, so it looks like a phone
  // that stayed in BFB mode. The lengths 4 and 5 are needed because the answer holds a zero byte:
  // built from the bare literal, the string would end after its first two bytes.
  testing_support::ScriptedPeer peer(
      pty, {}, {{std::string("\x02\x01\x03\x14", 4), std::string("\x02\x02\x00\x14\xAA", 5)}});
  RecordingFrontEnd ui;
  TATCommand port(&ui);
  port.SetPortSettings(pty.SlavePath(), 57600, 8, "1", "none", kExchangeTimeouts);
  EXPECT_FALSE(LeaveBfbMode(port));
}

// Each fault is set to strike every answer, so a repeated ping could not get past it. The first
// row, without faults, shows that the other rows fail because of their fault.
TEST(PingBfb, OnlyTheExactAnswerCounts) {
  struct Case {
    const char* name;
    phone::PhoneFaults faults;
    bool expected;
  };
  // Starts from faults that are all off and lets the given lambda set one, so that each row
  // differs from the exact case in a single field.
  const auto faults = [](auto set) {
    phone::PhoneFaults f;
    set(f);
    return f;
  };
  const Case cases[] = {
      {"exact", {}, true},
      {"stray byte after it", faults([](auto& f) { f.strayEvery = 1; }), false},
      {"one byte short", faults([](auto& f) { f.shortEvery = 1; }), false},
      {"sent twice", faults([](auto& f) { f.doubleEvery = 1; }), false},
      {"garbled", faults([](auto& f) { f.garbleEvery = 1; }), false},
      {"late", faults([](auto& f) { f.lateEvery = 1; }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone::PhoneOptions options = InBfbMode();
    options.faults = c.faults;
    PhoneLine line(options);
    ASSERT_TRUE(line.Started());
    EXPECT_EQ(PingBfb(line.port), c.expected);
  }
}

TEST(IsBfbOpen, AsksMemoryOnlyAfterAnAnsweredPing) {
  struct Case {
    const char* name;
    bool startBfb, patched, expected;
    Lines heard;
  };
  // The last row has a patched phone on purpose: its false can come from the unanswered ping
  // alone, and the memory request is missing from what it heard.
  const Case cases[] = {
      {"patched", true, true, true, {"RX 02010314", "RX 02070502040000000100"}},
      {"unpatched", true, false, false, {"RX 02010314", "RX 02070502040000000100"}},
      {"not in BFB mode", false, true, false, {"NOISE 02010314"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone::PhoneOptions options;
    options.startBfb = c.startBfb;
    options.patched = c.patched;
    PhoneLine line(options);
    ASSERT_TRUE(line.Started());
    EXPECT_EQ(IsBfbOpen(line.port), c.expected);
    // HeardUpTo wants bare hex, so the text up to the space is cut off the last expected entry:
    // "RX 02070502040000000100" gives "02070502040000000100".
    EXPECT_EQ(line.HeardUpTo(c.heard.back().substr(c.heard.back().find(' ') + 1)), c.heard);
  }
}

// The whole text has to be a number: "7x" gives 8, not 7. A number is taken as it stands, so "5"
// gives 5.
TEST(SetupPageDataBits, ReadsTheTextAsANumberWithEightWhenItIsNone) {
  const std::map<std::string, std::int32_t> cases = {{"7", 7}, {"5", 5},     {"8", 8},
                                                     {"", 8},  {"eight", 8}, {"7x", 8}};
  for (const auto& [text, expected] : cases) {
    RecordingFrontEnd ui;
    ui.dataBitsText = text;
    EXPECT_EQ(SetupPageDataBits(ui), expected) << '"' << text << '"';
  }
}

}  // namespace
