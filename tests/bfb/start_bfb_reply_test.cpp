// "start BFB" accepts only the exact acknowledgement after the echo: CR, CR LF, "OK", CR LF.
// A well-behaved phone gives nothing else, so the replies come from a scripted far end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bfb/developer_steps.h"
#include "pty_pair.h"
#include "recording_front_end.h"
#include "scripted_peer.h"
#include "serial/tat_command.h"

namespace {

using Lines = std::vector<std::string>;

TEST(StartBfbClick, ChecksTheSevenBytesAfterTheEcho) {
  struct Case {
    const char* name;
    std::string reply;
    Lines messages;
  };
  const Case cases[] = {
      {"exact", "at^sbfb=1\r\r\nOK\r\n", {}},
      {"one byte more", "at^sbfb=1\r\r\nOK\r\n\r", {"Error starting BFB"}},
      {"one byte less", "at^sbfb=1\r\nOK\r\n", {"Error starting BFB"}},
      {"lower case", "at^sbfb=1\r\r\nok\r\n", {"Error starting BFB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::PtyPair pty;
    // Answers the AT probe and the command; pings stay unanswered, so the label stays offline.
    testing_support::ScriptedPeer peer(pty, {{"AT", "AT\r\r\nOK\r\n"}, {"at^sbfb=1", c.reply}}, {});
    RecordingFrontEnd ui;
    TATCommand port(&ui);
    port.SetPortSettings(pty.SlavePath(), 57600, 8, "1", "none", kExchangeTimeouts);

    developer_steps::StartBfbMode(port, ui.Roles(), ui.BfbModeLabel());

    EXPECT_EQ(ui.AllMessages(), c.messages);
    EXPECT_EQ(ui.bfbModeOnlineCalls, 0);
    EXPECT_EQ(ui.bfbModeOfflineCalls, 1);
    EXPECT_GT(ui.processMessagesCalls, 0) << "the pauses between the steps handle events";
  }
}

}  // namespace
