// The command line's end-to-end cases against a paced virtual phone with each habit of real
// phones and cables: a capture of every depth, a live view of a few frames, keys and a short
// tour, each pixel for pixel. (A real phone answers AT+CKPD's OK before it presses the keys;
// the virtual phone always does, so the keys and the tour meet that habit in every case.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli_phone.h"
#include "cli_process.h"
#include "phone/display_encoder.h"
#include "phone/frame_dumps.h"
#include "phone/phone_screens.h"
#include "picture_files.h"
#include "scratch_folder.h"

namespace cli_testing {
namespace {

using phone::ColorDepth;

struct HabitCase {
  const char* name;
  phone::PhoneHabits habits;
};

phone::PhoneHabits FrameTime() {
  phone::PhoneHabits habits;
  habits.frameMs = 4;
  return habits;
}
phone::PhoneHabits Adapter(int batchMs) {
  phone::PhoneHabits habits;
  habits.adapterBatchMs = batchMs;
  return habits;
}
phone::PhoneHabits SlowSwitch() {
  phone::PhoneHabits habits;
  habits.bfbSwitchMs = 300;
  return habits;
}
phone::PhoneHabits NoisySwitch() {
  phone::PhoneHabits habits;
  habits.noiseAfterSwitch = true;
  return habits;
}
phone::PhoneHabits AllAtOnce() {
  phone::PhoneHabits habits = Adapter(16);
  habits.frameMs = 4;
  habits.bfbSwitchMs = 300;
  habits.noiseAfterSwitch = true;
  return habits;
}

const HabitCase kHabits[] = {
    {"FourMsAFrame", FrameTime()},       {"AdapterBatches16Ms", Adapter(16)},
    {"LowLatencyAdapter", Adapter(1)},   {"SwitchTakes300Ms", SlowSwitch()},
    {"NoiseAfterSwitch", NoisySwitch()}, {"AllAtOnce", AllAtOnce()},
};

// A paced phone with the case's habit.
phone::PhoneOptions PhoneWith(const HabitCase& c) {
  phone::PhoneOptions options;
  options.pace = true;
  options.habits = c.habits;
  return options;
}

Picture ScreenAfter(const std::string& keys, ColorDepth depth) {
  phone::PhoneScreens screens;
  for (const char key : keys) screens.Press({key, false});
  return DecodedDump(phone::EncodeDisplay(screens.Draw(), depth, false), false);
}

class UnderHabit : public ::testing::TestWithParam<HabitCase> {};

TEST_P(UnderHabit, EveryDepthIsCapturedExactly) {
  for (const auto& [depth, word] :
       {std::pair{ColorDepth::kBlackWhite, "bw"}, std::pair{ColorDepth::k256, "256"},
        std::pair{ColorDepth::k4096, "4096"}}) {
    SCOPED_TRACE(word);
    phone::PhoneOptions options = PhoneWith(GetParam());
    options.depth = depth;
    const auto phone = StartPhone(options);
    ASSERT_TRUE(phone);
    CliProcess cli;
    const std::string file = cli.PathFor("screen.png");
    ASSERT_EQ(cli.Run({"capture", "--port", phone->DevicePath(), "--output", file}), 0)
        << cli.Errors();
    const std::optional<Picture> written = LoadPictureFile(file);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, DecodedDump(phone->DisplayBuffer(), false));
    EXPECT_EQ(phone->Mode(), phone::PhoneMode::kAt);
  }
}

TEST_P(UnderHabit, ALiveViewHoldsTheFramesThePhoneServed) {
  testing_support::ScratchFolder dumps;
  const std::string prefix = dumps / "frame-";
  phone::PhoneOptions options = PhoneWith(GetParam());
  options.depth = ColorDepth::k256;
  options.animate = true;
  options.dumpFramesPrefix = prefix;
  const auto phone = StartPhone(options);
  ASSERT_TRUE(phone);

  constexpr unsigned kFrames = 3;
  CliProcess cli;
  const std::string folder = cli.PathFor("live");
  std::filesystem::create_directory(folder);
  ASSERT_EQ(cli.Run({"record", "--port", phone->DevicePath(), "--frames", std::to_string(kFrames),
                     "--output", folder + "/frame-%d.png"}),
            0)
      << cli.Errors();
  // The live view asks for the first block of one more frame to see the last one's end.
  EXPECT_EQ(phone->FramesServed(), kFrames + 1);
  for (unsigned n = 1; n <= kFrames; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    std::ifstream in(phone::FrameDumpPath(prefix, n), std::ios::binary);
    const std::vector<std::uint8_t> served{std::istreambuf_iterator<char>(in), {}};
    const std::optional<Picture> written =
        LoadPictureFile(folder + "/frame-" + std::to_string(n) + ".png");
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, DecodedDump(served, false));
  }
}

TEST_P(UnderHabit, KeysAndATourShowTheScreensTheyLeadTo) {
  phone::PhoneOptions options = PhoneWith(GetParam());
  options.keypad = true;
  options.depth = ColorDepth::kBlackWhite;
  const auto phone = StartPhone(options);
  ASSERT_TRUE(phone);

  CliProcess cli;
  const std::string menu = cli.PathFor("menu.png");
  ASSERT_EQ(cli.Run({"capture", "--port", phone->DevicePath(), "--keys", "M>", "--output", menu}),
            0)
      << cli.Errors();
  const std::optional<Picture> afterKeys = LoadPictureFile(menu);
  ASSERT_TRUE(afterKeys);
  EXPECT_EQ(*afterKeys, ScreenAfter("M>", ColorDepth::kBlackWhite));

  // On from that screen: back to idle (E), then into the menu and its list.
  const std::string tourFile = cli.PathFor("short.tour");
  std::ofstream(tourFile) << "idle: E\nmenu: M\nlist: [\n";
  const std::string folder = cli.PathFor("tour");
  ASSERT_EQ(cli.Run({"tour", "--port", phone->DevicePath(), tourFile, "--output", folder}), 0)
      << cli.Errors();
  std::string keysSoFar = "M>";
  for (const auto& [step, keys] :
       {std::pair{"idle", "E"}, std::pair{"menu", "M"}, std::pair{"list", "["}}) {
    SCOPED_TRACE(step);
    keysSoFar += keys;
    const std::optional<Picture> written = LoadPictureFile(folder + "/" + step + ".png");
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, ScreenAfter(keysSoFar, ColorDepth::kBlackWhite));
  }
}

INSTANTIATE_TEST_SUITE_P(Habits, UnderHabit, ::testing::ValuesIn(kHabits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cli_testing
