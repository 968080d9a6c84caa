// The program tarnvik-phone run as a child process: its first line, --dump, --link, the
// announcement on the way in and out, the end after a hang-up, usage errors and --help.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "file_bytes.h"
#include "phone/display_colours.h"
#include "phone/display_encoder.h"
#include "phone_program.h"
#include "platform/port_folder.h"
#include "private_runtime_folder.h"
#include "scripted_host.h"

namespace phone_test {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = TARNVIK_PHONE_PROGRAM;

// A scratch folder that is also the runtime folder, so announcements land in it.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here makes gtest skip the test body, so no test goes on with an empty
    // folder name, which would put its files in the root folder.
    ASSERT_FALSE(runtime_.Path().empty());
    dir_ = runtime_.Path();
  }

  testing_support::PrivateRuntimeFolder runtime_;
  std::string dir_;
};

// The dump file is the reference: what the phone serves over the line must equal it at the same
// offsets. The program is stopped before the last checks, because the link has to vanish with it.
TEST_F(ProgramTest, PrintsTheDeviceAndDumpsTheBufferItServes) {
  const std::string dump = dir_ + "/dump.bin";
  const std::string link = dir_ + "/phone-link";
  const std::string trace = dir_ + "/trace.txt";
  testing_support::PhoneProgram program;
  std::string error;
  // Values are passed both as separate arguments and after an equals sign, so both spellings are
  // covered. The address is hexadecimal: 123456 means 0x123456.
  ASSERT_TRUE(program.Start(kProgram,
                            {"--no-announce", "--depth", "256", "--address=123456", "--dump", dump,
                             "--link", link, "--trace", trace},
                            &error))
      << error;
  EXPECT_TRUE(program.DevicePath().starts_with("/dev/pts/")) << program.DevicePath();
  EXPECT_EQ(fs::read_symlink(link).string(), program.DevicePath());
  const std::string bytes = testing_support::ReadFileBytes(dump);  // written before the first line
  // One byte a pixel at this depth: 101 x 80 = 8080.
  ASSERT_EQ(bytes.size(), 8080u);

  ScriptedHost host(program.DevicePath(), B57600);
  host.Send("at^sbfb=1\r");
  ASSERT_EQ(host.Read(16), "at^sbfb=1\r\r\nOK\r\n");
  // Blocks of 31 bytes at offsets 0, 4030 and 8049. The last one covers bytes 8049 to 8079 and so
  // ends exactly at the buffer's edge.
  for (std::uint32_t offset : {0u, 31u * 130, 8080u - 31}) {
    const std::uint32_t a = 0x123456 + offset;
    char frame[32];
    // The address goes out lowest byte first. Offset 4030 is 0xFBE, so a is 0x124414 and the frame
    // carries 14 44 12 00, then the length 1F 00.
    std::snprintf(frame, sizeof frame, "02070502%02X%02X%02X001F00", a & 0xFF, (a >> 8) & 0xFF,
                  (a >> 16) & 0xFF);
    host.SendHex(frame);
    const std::string reply = host.Read(35);
    ASSERT_EQ(reply.size(), 35u) << frame;
    EXPECT_EQ(Hex(reply.substr(4)), Hex(bytes.substr(offset, 31))) << frame;
  }
  EXPECT_EQ(program.Stop(SIGTERM), 0);
  EXPECT_FALSE(fs::is_symlink(link));
  const std::string lines = testing_support::ReadFileBytes(trace);
  // RX and TX are seen from the phone: RX is the command it received, TX the echo and the answer
  // together on one line.
  EXPECT_NE(lines.find(" RX 57600 61745E736266623D310D\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find(" TX 57600 61745E736266623D310D0D0A4F4B0D0A\n"), std::string::npos);
}

TEST_F(ProgramTest, APictureFileComesBackFromTheDumpPixelForPixel) {
  // Colours each depth can show exactly, so decoding the dump must give the file's picture.
  struct Case {
    const char* depth;
    phone::ColorDepth kind;
    const char* file;
  };
  const Case cases[] = {{"bw", phone::ColorDepth::kBlackWhite, "picture.png"},
                        {"256", phone::ColorDepth::k256, "picture.bmp"},
                        {"4096", phone::ColorDepth::k4096, "picture.png"}};
  for (const auto& c : cases) {
    QImage image(101, 80, QImage::Format_RGB32);
    Picture expected(101, 80);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 101; ++x) {
        // v grows with every step right or down, from 0 to 100 * 7 + 79 * 13 = 1727. With 4096
        // colours the remainder leaves it unchanged; with 256 it wraps, so that 1727 gives 191.
        const unsigned v = static_cast<unsigned>(x * 7 + y * 13);
        Rgb colour = c.kind == phone::ColorDepth::kBlackWhite ? phone::ShownColourMono(v % 5 == 0)
                     : c.kind == phone::ColorDepth::k256 ? phone::ShownColour256(v % 256, false)
                                                         : phone::ShownColour4096(v % 4096);
        expected.SetPixel(x, y, colour);
        image.setPixel(x, y, qRgb(colour.r, colour.g, colour.b));
      }
    const std::string file = dir_ + "/" + c.file;
    const std::string dump = dir_ + "/dump-" + c.depth;
    // Qt picks the format from the file's extension. PNG and BMP both keep these pixels exactly; a
    // lossy format would change colours before the program saw them.
    ASSERT_TRUE(image.save(QString::fromStdString(file)));

    testing_support::PhoneProgram program;
    std::string error;
    ASSERT_TRUE(program.Start(
        kProgram, {"--no-announce", "--depth", c.depth, "--picture", file, "--dump", dump}, &error))
        << error;
    const std::string bytes = testing_support::ReadFileBytes(dump);
    const Picture decoded =
        phone::DecodeDisplay(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), c.kind, false);
    EXPECT_EQ(decoded, expected) << c.depth;
    EXPECT_EQ(program.Stop(), 0);
  }
}

// The announcement is a link with the same name in all three runs, so each run must point it at
// its own device and take it away again. A program that died of the signal's default action would
// leave it behind.
TEST_F(ProgramTest, AnnouncesItselfAndRemovesTheAnnouncementOnEverySignal) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    testing_support::PhoneProgram program;
    std::string error;
    ASSERT_TRUE(program.Start(kProgram, {}, &error)) << error;
    const std::string announced = platform::AnnouncedPortsFolder() + "/virtual phone";
    EXPECT_EQ(fs::read_symlink(announced).string(), program.DevicePath()) << signal;
    const int status = program.Stop(signal);
    EXPECT_EQ(status, 0) << "signal " << signal;
    EXPECT_FALSE(fs::is_symlink(announced)) << "signal " << signal;
  }
}

// One request sets off the hang-up, and the program must then end without a signal. WaitForHangUp
// throws away arriving bytes, so a reply that came first would not disturb it.
TEST_F(ProgramTest, EndsByItselfAfterHangingUp) {
  testing_support::PhoneProgram program;
  std::string error;
  ASSERT_TRUE(program.Start(kProgram, {"--start-bfb", "--hang-up-after", "0"}, &error)) << error;
  const std::string announced = platform::AnnouncedPortsFolder() + "/virtual phone";
  ScriptedHost host(program.DevicePath(), B57600);
  host.SendHex("020705022C1B0A001F00");
  EXPECT_TRUE(host.WaitForHangUp());
  const int status = program.Wait(kGuard);
  EXPECT_EQ(status, 0) << status;
  EXPECT_FALSE(fs::is_symlink(announced));
}

TEST_F(ProgramTest, AnimatesAndDumpsEveryFrameAndEndsWhenADumpCannotBeWritten) {
  const std::string prefix = dir_ + "/frame-";
  testing_support::PhoneProgram program;
  std::string error;
  ASSERT_TRUE(program.Start(
      kProgram, {"--no-announce", "--start-bfb", "--animate", "--dump-frames", prefix}, &error))
      << error;
  ScriptedHost host(program.DevicePath(), B57600);
  std::string blocks[2];
  for (std::string& block : blocks) {
    host.SendHex("020705022C1B0A001F00");  // the first block
    block = host.Read(35).substr(4);
    host.SendHex("02070502040000000100");  // the open check in between: the next is a new frame
    EXPECT_EQ(Hex(host.Read(5)), "02020002FA");
  }
  // File numbers start at 1, so dump n belongs to blocks[n - 1]. The program is still running, so
  // both files must be complete by the time the host has its replies.
  std::string dumps[2] = {testing_support::ReadFileBytes(phone::FrameDumpPath(prefix, 1)),
                          testing_support::ReadFileBytes(phone::FrameDumpPath(prefix, 2))};
  EXPECT_NE(dumps[0], dumps[1]);
  for (int n : {1, 2}) {
    // Without --depth a pixel takes two bytes: 101 x 80 x 2 = 16160.
    ASSERT_EQ(dumps[n - 1].size(), 16160u) << n;
    EXPECT_EQ(dumps[n - 1].substr(0, 31), blocks[n - 1]) << n;
  }
  EXPECT_EQ(program.Stop(SIGTERM), 0);

  // The folder in the prefix does not exist, yet the start must succeed, because a frame is dumped
  // only once the host reads the display. That first read then ends the program with status 1,
  // distinct from the 2 for bad usage.
  testing_support::PhoneProgram failing;
  ASSERT_TRUE(failing.Start(
      kProgram, {"--no-announce", "--start-bfb", "--dump-frames", dir_ + "/missing/frame-"},
      &error))
      << error;
  ScriptedHost second(failing.DevicePath(), B57600);
  second.SendHex("020705022C1B0A001F00");
  const int status = failing.Wait(kGuard);
  EXPECT_EQ(status, 1);
}

TEST_F(ProgramTest, BadUsageEndsWithStatusTwoAndHelpNamesEveryOption) {
  struct Case {
    std::vector<std::string> arguments;
  };
  const Case bad[] = {{{"--no-such-option"}}, {{"--depth", "16"}},   {{"--garble", "0"}},
                      {{"--garble"}},         {{"--latency", "-5"}}, {{"--address", "xyz"}},
                      {{"--pace=yes"}}};
  for (const auto& c : bad) {
    std::string command = "'" + kProgram + "'";
    for (const auto& a : c.arguments) command += " '" + a + "'";
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    // std::system returns a wait status, which has to be unpacked: exit code 2 arrives as 512. A
    // program the shell cannot find gives 127 and fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << command;
  }
  const std::string help = dir_ + "/help.txt";
  ASSERT_EQ(std::system(("'" + kProgram + "' --help > '" + help + "'").c_str()), 0);
  const std::string text = testing_support::ReadFileBytes(help);
  // The blank after --late matters: without it, --latency or --late-ms would satisfy the search.
  for (const char* option :
       {"--model",      "--revision", "--depth",         "--clear-display", "--display-type",
        "--address",    "--picture",  "--unpatched",     "--at-baud",       "--start-bfb",
        "--pace",       "--latency",  "--link",          "--no-announce",   "--echo-off",
        "--refuse-bfb", "--garble",   "--short",         "--late ",         "--late-ms",
        "--double",     "--stray",    "--silence-after", "--hang-up-after", "--trace",
        "--dump",       "--help",     "--version",       "--animate",       "--dump-frames"})
    EXPECT_NE(text.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace phone_test
