// tarnvik-cli info and ports against the virtual phone.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "cli_phone.h"
#include "cli_process.h"
#include "private_runtime_folder.h"
#include "scoped_env.h"

namespace cli_testing {
namespace {

struct InfoCase {
  const char* name;
  phone::PhoneOptions options;
  const char* output;
  int status;
};

phone::PhoneOptions Identified(const char* model, const char* revision) {
  phone::PhoneOptions options;
  options.model = model;
  options.revision = revision;
  return options;
}
phone::PhoneOptions EchoOff() {
  phone::PhoneOptions options;
  options.faults.echoOff = true;  // the AT probe never passes
  return options;
}

class Info : public ::testing::TestWithParam<InfoCase> {};

TEST_P(Info, PrintsWhatTheReadButtonShows) {
  const InfoCase& c = GetParam();
  const auto phone = StartPhone(c.options);
  ASSERT_TRUE(phone);
  CliProcess cli;
  EXPECT_EQ(cli.Run({"info", "--port", phone->DevicePath()}), c.status) << cli.Errors();
  EXPECT_EQ(cli.Output(), c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Phones, Info,
    ::testing::Values(InfoCase{"Default", {}, "Typ: SL55\nSW Version: 21\n", 0},
                      // The version is cut at its first comma; a version without one is whole.
                      InfoCase{"OtherPhone", Identified("C60", "42"), "Typ: C60\nSW Version: 42\n",
                               0},
                      InfoCase{"NoEcho", EchoOff(), "Typ: error\nSW Version: error\n", 1},
                      // The phone's Latin-1 comes out as UTF-8.
                      InfoCase{"Latin1", Identified("M\xFCnchen", "21\xB0"),
                               "Typ: M\xC3\xBCnchen\nSW Version: 21\xC2\xB0\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --json: one object, a failed query null rather than "error", the texts in UTF-8.
TEST(InfoJson, IsOneObjectWithTheAnswers) {
  struct Case {
    phone::PhoneOptions options;
    const char* json;  // {port}: the phone's device
    int status;
  };
  for (const Case& c :
       {Case{Identified("M\xFCnchen", "21"),
             "{\"port\":\"{port}\",\"model\":\"M\xC3\xBCnchen\",\"version\":\"21\"}\n", 0},
        Case{EchoOff(), "{\"port\":\"{port}\",\"model\":null,\"version\":null}\n", 1}}) {
    const auto phone = StartPhone(c.options);
    ASSERT_TRUE(phone);
    CliProcess cli;
    EXPECT_EQ(cli.Run({"info", "--json", "-p", phone->DevicePath()}), c.status) << cli.Errors();
    std::string json = c.json;
    json.replace(json.find("{port}"), 6, phone->DevicePath());
    EXPECT_EQ(cli.Output(), json);
  }
}

// The phones announce themselves in a folder of this test's own, so that neither the user's
// running phones nor other tests show up.
class Ports : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(runtime_.Path().empty()); }

  testing_support::PrivateRuntimeFolder runtime_;
};

// Without --port, $TARNVIK_PORT names the port, and the run says which and why first.
TEST_F(Ports, InfoWithoutAPortTakesTheEnvironmentsPort) {
  const auto phone = StartPhone();
  ASSERT_TRUE(phone);
  const testing_support::ScopedEnv port("TARNVIK_PORT", phone->DevicePath().c_str());
  CliProcess info;
  EXPECT_EQ(info.Run({"info"}), 0) << info.Errors();
  EXPECT_EQ(info.Output(), "Typ: SL55\nSW Version: 21\n");
  EXPECT_EQ(info.Errors().rfind("using " + phone->DevicePath() + " (", 0), 0u) << info.Errors();
}

TEST_F(Ports, ListAnAnnouncedPhoneThatInfoCanUseByItsEntry) {
  phone::PhoneOptions options;
  options.announce = true;
  const auto phone = StartPhone(options);
  ASSERT_TRUE(phone);

  CliProcess ports;
  ASSERT_EQ(ports.Run({"ports"}), 0) << ports.Errors();
  const std::string entry = phone->DevicePath() + ": virtual phone";
  EXPECT_NE(("\n" + ports.Output()).find("\n" + entry + "\n"), std::string::npos) << ports.Output();

  CliProcess json;
  ASSERT_EQ(json.Run({"ports", "--json"}), 0) << json.Errors();
  const std::string object = "{\"device\":\"" + phone->DevicePath() +
                             "\",\"description\":\"virtual phone\",\"kind\":\"virtual-phone\"}";
  EXPECT_EQ(json.Output().rfind("[", 0), 0u) << json.Output();
  EXPECT_NE(json.Output().find(object), std::string::npos) << json.Output();
  EXPECT_EQ(json.Output().substr(json.Output().size() - 2), "]\n");

  // The whole entry, as a user would copy it, names the port.
  CliProcess info;
  EXPECT_EQ(info.Run({"info", "--port", entry}), 0) << info.Errors();
  EXPECT_EQ(info.Output(), "Typ: SL55\nSW Version: 21\n");
}

}  // namespace
}  // namespace cli_testing
