// tarnvik-cli on a faster line (--high-speed 230400 or 460800) against the virtual phone: the
// picture exact in every colour depth, a phone that refuses the speed and the capture going on
// at 115200, the speeds a bad value is told, and a phone left at 460800 by a run that was
// ended, killed or cut off, found and sent back by the next run.

#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli_phone.h"
#include "cli_process.h"
#include "picture_files.h"
#include "screenshot/color_depth.h"
#include "trace_entry.h"

namespace cli_testing {
namespace {

constexpr char kFellBack[] = "the phone did not take 460800 baud; going on at 115200";
constexpr char kStrandedLine[] = "the phone was still in BFB mode; returning it to AT mode";
constexpr char kFastFrame[] = "010A0BC03436303030304A902B";

void ExpectInfoAnswers(const phone::VirtualPhone& phone) {
  EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
  CliProcess info;
  EXPECT_EQ(info.Run({"info", "--port", phone.DevicePath()}), 0) << info.Errors();
  EXPECT_EQ(info.Output(), "Typ: SL55\nSW Version: 21\n");
}

TEST(HighSpeedCapture, At460800IsPixelExactInEveryDepth) {
  for (const ::ColorDepth& depth : ColorDepths()) {
    SCOPED_TRACE(std::string(depth.word));
    phone::PhoneOptions options;
    const std::optional<phone::ColorDepth> phoneDepth = phone::DepthForWord(depth.word);
    ASSERT_TRUE(phoneDepth);
    options.depth = *phoneDepth;
    options.pace = true;  // every byte takes its time at the speed the line is at
    const auto phone = StartPhone(options);
    ASSERT_TRUE(phone);

    CliProcess cli;
    const std::string file = cli.PathFor("shot.png");
    ASSERT_EQ(cli.Run({"capture", "--port", phone->DevicePath(), "--colors",
                       std::string(depth.word), "--high-speed", "460800", "--output", file}),
              0)
        << cli.Errors();

    const std::optional<Picture> written = LoadPictureFile(file);
    ASSERT_TRUE(written) << file;
    EXPECT_TRUE(IsScaledPicture(DecodedDump(phone->DisplayBuffer(), false), *written, 1));
    EXPECT_EQ(TimesHeard(*phone, kFastFrame), 1);
    // Every block of the dump (31 bytes a read) came over the fast line.
    EXPECT_EQ(testing_support::CountHeard(phone->TraceLines(), 460800, "02070502"),
              (depth.dumpSize + 30) / 31);
    EXPECT_EQ(cli.Errors().find(kFellBack), std::string::npos);
    EXPECT_EQ(cli.LastErrorLine(), "Baudrate restored.");
    ExpectInfoAnswers(*phone);
  }
}

TEST(HighSpeedCapture, APhoneOf115200OnlyGoesOnAt115200) {
  phone::PhoneOptions options;
  options.maxSpeed = 115200;
  const auto phone = StartPhone(options);
  ASSERT_TRUE(phone);

  CliProcess cli;
  const std::string file = cli.PathFor("shot.bmp");
  ASSERT_EQ(
      cli.Run({"capture", "--port", phone->DevicePath(), "--high-speed", "460800", "-o", file}), 0)
      << cli.Errors();

  const std::optional<Picture> written = LoadPictureFile(file);
  ASSERT_TRUE(written) << file;
  EXPECT_TRUE(IsScaledPicture(DecodedDump(phone->DisplayBuffer(), false), *written, 1));
  const std::string errors = cli.Errors();
  const std::size_t fellBack = errors.find(std::string(kFellBack) + "\n");
  ASSERT_NE(fellBack, std::string::npos) << errors;
  EXPECT_EQ(errors.find("highspeed mode."), fellBack + std::string(kFellBack).size() + 1)
      << "the line comes right before the high speed's";
  EXPECT_EQ(testing_support::CountHeard(phone->TraceLines(), 460800, "02070502"), 0);
  EXPECT_GT(testing_support::CountHeard(phone->TraceLines(), 115200, "02070502"), 0);
  ExpectInfoAnswers(*phone);
}

TEST(HighSpeedOption, AnythingButAnOfferedSpeedIsBadUsage) {
  struct Case {
    std::vector<std::string> command;  // with what it requires besides
    const char* value;
  };
  const std::vector<std::string> capture{"capture", "-o", "shot.png"};
  const Case cases[] = {
      {capture, "57600"},       {capture, "9600"},
      {capture, "460801"},      {{"record", "-o", "film.webp", "--frames", "1"}, "fast"},
      {{"keys", "1"}, "19200"}, {{"tour", "-o", "folder", "steps.txt"}, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command[0] + " " + c.value);
    std::vector<std::string> arguments = c.command;
    arguments.insert(arguments.end(), {"--port", "/dev/null", "--high-speed", c.value});
    CliProcess cli;
    EXPECT_EQ(cli.Run(arguments), 2);
    EXPECT_NE(cli.Errors().find("--high-speed takes 115200, 230400 or 460800"), std::string::npos)
        << cli.Errors();
  }
}

// A capture at 460800 on `phone`, sent `signal` once 20 blocks were read there; its exit
// status (-1 when it never got so far).
int CaptureAt460800EndedBy(const phone::VirtualPhone& phone, int signal) {
  CliProcess cli;
  cli.Start({"capture", "--port", phone.DevicePath(), "--high-speed", "460800", "--output",
             cli.PathFor("shot.png")});
  const bool reading = WaitForMemoryReads(phone, 20);
  EXPECT_TRUE(reading) << cli.Errors();
  EXPECT_EQ(phone.ListeningBaud(), 460800u);
  cli.Signal(signal);
  const int status = cli.Wait();
  return reading ? status : -1;
}

// SIGTERM or SIGINT ends the run the way a finished one ends: the leave frame at 460800, the port
// back at its speed, and the next command finds the phone in AT mode.
TEST(HighSpeedInterrupted, ByASignalAt460800LeavesThePhoneInAtMode) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    phone::PhoneOptions options;
    options.pace = true;
    const auto phone = StartPhone(options);
    ASSERT_TRUE(phone);
    EXPECT_EQ(CaptureAt460800EndedBy(*phone, signal), 128 + signal);
    ExpectInfoAnswers(*phone);
  }
}

// A run killed at 460800 leaves the phone listening there; the next run finds it whether or
// not it names the speed (without it the faster lines are tried after the usual speeds).
TEST(HighSpeedInterrupted, KilledAt460800IsFoundByTheNextRun) {
  struct Case {
    std::vector<std::string> command;
    std::string output;  // a capture's: the start of a PNG file
  };
  const Case cases[] = {
      {{"info"}, "Typ: SL55\nSW Version: 21\n"},
      {{"reset", "--high-speed", "460800"},
       "found: the phone in BFB mode at 460800 baud\n"
       "the phone answers in AT mode at 115200 baud\n"},
      {{"reset"},
       "found: the phone in BFB mode at 460800 baud\n"
       "the phone answers in AT mode at 115200 baud\n"},
      {{"capture", "--output", "-"}, "\x89PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command[0]);
    phone::PhoneOptions options;
    options.pace = true;
    const auto phone = StartPhone(options);
    ASSERT_TRUE(phone);

    CaptureAt460800EndedBy(*phone, SIGKILL);
    ASSERT_EQ(phone->Mode(), phone::PhoneMode::kBfb);
    ASSERT_EQ(phone->ListeningBaud(), 460800u);

    CliProcess next;
    std::vector<std::string> arguments = c.command;
    arguments.insert(arguments.begin() + 1, {"--port", phone->DevicePath()});
    EXPECT_EQ(next.Run(arguments), 0) << next.Errors();
    if (c.command[0] == "capture") {
      EXPECT_EQ(next.Output().rfind(c.output, 0), 0u);
    } else {
      EXPECT_EQ(next.Output(), c.output);
    }
    EXPECT_NE(next.Errors().find(kStrandedLine), std::string::npos) << next.Errors();
    EXPECT_EQ(phone->Mode(), phone::PhoneMode::kAt);
  }
}

// The cable pulled in the middle of a download at 460800: the run says the connection is lost;
// plugged in again, the phone still listens at 460800, and the next capture sends it back
// and takes its picture.
TEST(HighSpeedCablePulled, At460800TheNextRunRecoversThePhone) {
  phone::PhoneOptions pulled;
  pulled.faults.hangUpAfterReads = 12;
  const auto first = StartPhone(pulled);
  ASSERT_TRUE(first);
  CliProcess cut;
  EXPECT_EQ(cut.Run({"capture", "--port", first->DevicePath(), "--high-speed", "460800", "--output",
                     cut.PathFor("shot.png")}),
            1);
  EXPECT_NE(cut.Errors().find("connection lost"), std::string::npos) << cut.Errors();
  EXPECT_EQ(testing_support::CountHeard(first->TraceLines(), 460800, "02070502"), 12);

  phone::PhoneOptions again;
  again.startBfb = true;
  again.startBfbBaud = 460800;
  const auto phone = StartPhone(again);
  ASSERT_TRUE(phone);
  CliProcess next;
  const std::string file = next.PathFor("shot.png");
  ASSERT_EQ(next.Run({"capture", "--port", phone->DevicePath(), "--high-speed", "460800",
                      "--output", file}),
            0)
      << next.Errors();
  EXPECT_NE(next.Errors().find(kStrandedLine), std::string::npos) << next.Errors();
  const std::optional<Picture> written = LoadPictureFile(file);
  ASSERT_TRUE(written) << file;
  EXPECT_TRUE(IsScaledPicture(DecodedDump(phone->DisplayBuffer(), false), *written, 1));
  ExpectInfoAnswers(*phone);
}

}  // namespace
}  // namespace cli_testing
