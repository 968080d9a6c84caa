// The AT layer and the "read" button against the virtual phone: what is shown, and which
// command lines reach the phone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone_line.h"
#include "serial/phone_info.h"

namespace {

using protocol_testing::Hex;
using protocol_testing::PhoneLine;
using Lines = std::vector<std::string>;

TEST(RereadPhoneInfo, FillsTheLabelsAndNamesTheTitle) {
  phone::PhoneOptions options;
  options.model = "SL55";
  options.revision = "21,03.04";
  PhoneLine line(options);
  ASSERT_TRUE(line.Started());

  const std::string title = RereadPhoneInfo(line.port, line.ui);

  EXPECT_EQ(line.ui.modelCaption, "SL55");
  EXPECT_EQ(line.ui.versionCaption, "21");
  EXPECT_EQ(title, "Screenshot SL55 v21");
  EXPECT_EQ(line.ui.AllMessages(), Lines{});
  // One probe: once the phone has answered "AT", the queries go out without probing again.
  EXPECT_EQ(line.HeardUpTo(Hex("AT+CGMR\r")),
            (Lines{"RX " + Hex("AT\r"), "RX " + Hex("AT+CGMM\r"), "RX " + Hex("AT+CGMR\r")}));
}

TEST(RereadPhoneInfo, EchoOffShowsErrorInBothLabelsAndTheTitleFallsBack) {
  phone::PhoneOptions options;
  options.faults.echoOff = true;
  PhoneLine line(options);
  ASSERT_TRUE(line.Started());

  const std::string title = RereadPhoneInfo(line.port, line.ui);

  EXPECT_EQ(line.ui.modelCaption, "error");
  EXPECT_EQ(line.ui.versionCaption, "error");
  EXPECT_EQ(title, "Tarnvik");
  EXPECT_EQ(line.ui.AllMessages(), Lines{});
  // Two queries, each asked twice, each time probed twice; no query is ever sent.
  const std::vector<std::string> probes(8, "RX " + Hex("AT\r"));
  EXPECT_EQ(line.HeardUpTo(Hex("AT\r")), probes);
}

TEST(TATCommand, CutsModelAndVersionOutOfTheReply) {
  struct Case {
    std::string model, revision;
    std::string expectedModel, expectedRevision;
  };
  const Case cases[] = {
      {"SL55", "21,03.04", "SL55", "21"},
      {"A60", "0304", "A60", "0304"},                  // no comma: whole
      {"", ",0304", "", ",0304"},                      // empty; a leading comma stays
      {"C60\r\nrev B", "1,2,3", "C60\r\nrev B", "1"},  // inner lines kept; first comma
      {"M55", "21\r\n03,04", "M55", "21\r\n03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("revision " + Hex(c.revision));
    phone::PhoneOptions options;
    options.model = c.model;
    options.revision = c.revision;
    PhoneLine line(options);
    ASSERT_TRUE(line.Started());
    EXPECT_EQ(line.port.GetModel(), c.expectedModel);
    EXPECT_EQ(line.port.GetRevision(), c.expectedRevision);
  }
}

}  // namespace
