// tarnvik-cli starts without the video libraries and Qt Gui: they are no libraries it needs,
// the video module brings FFmpeg only to a video recording, and a copy of the program with no
// module where it looks records everything but videos and says why it cannot record those.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "child_program.h"
#include "cli_phone.h"
#include "cli_process.h"
#include "decoded_animation.h"
#include "scratch_folder.h"

namespace cli_testing {
namespace {

// The libraries `program` names as needed (its ELF NEEDED entries), through readelf.
std::vector<std::string> NeededLibraries(const std::string& program, std::string* error) {
  testing_support::ScratchFolder folder;
  testing_support::ChildProgram readelf(folder / "stdout", folder / "stderr");
  const int status =
      readelf.Run({"readelf", "--dynamic", "--wide", program}, std::chrono::seconds(30));
  if (status != 0) {
    *error = "readelf ended with " + std::to_string(status) + ": " + readelf.Errors();
    return {};
  }
  std::vector<std::string> needed;
  std::istringstream lines(readelf.Output());
  for (std::string line; std::getline(lines, line);) {
    if (line.find("(NEEDED)") == std::string::npos) continue;
    const std::size_t open = line.find('['), close = line.find(']');
    if (open != std::string::npos && close > open)
      needed.push_back(line.substr(open + 1, close - open - 1));
  }
  return needed;
}

// The libraries the command line may start with: Qt Core, the picture libraries of its
// captures and recordings, and the C and C++ runtime (the sanitizers' runtime in their build).
bool MayBeNeeded(const std::string& library) {
  static const char* const kAllowed[] = {
      "libQt6Core.so", "libpng16.so", "libwebp.so", "libwebpmux.so", "libgif.so",   "libstdc++.so",
      "libgcc_s.so",   "libc.so",     "libm.so",    "libasan.so",    "libubsan.so",
  };
  for (const char* allowed : kAllowed)
    if (library.rfind(allowed, 0) == 0) return true;
  return false;
}

TEST(VideoModule, TheCommandLineNeedsNeitherFfmpegNorQtGui) {
  std::string error;
  const std::vector<std::string> needed = NeededLibraries(CliPath(), &error);
  ASSERT_EQ(error, "");
  ASSERT_FALSE(needed.empty()) << "readelf found no NEEDED entry in " << CliPath();
  for (const std::string& library : needed) EXPECT_TRUE(MayBeNeeded(library)) << library;
}

// tarnvik-cli copied alone into a folder: no module beside it, none in the package's folder.
class ProgramWithoutModule {
 public:
  ProgramWithoutModule() {
    std::error_code error;
    std::filesystem::create_directories(folder_.Path() / "bin", error);
    std::filesystem::copy_file(CliPath(), Path(), error);
    EXPECT_FALSE(error) << error.message();
  }
  std::string Path() const { return (folder_.Path() / "bin" / "tarnvik-cli").string(); }
  std::string Folder() const { return folder_.Path().string(); }

 private:
  testing_support::ScratchFolder folder_;
};

TEST(VideoModule, AVideoWithoutTheModuleFailsNamingItWhileOtherFormatsRecord) {
  const ProgramWithoutModule program;
  struct Case {
    std::vector<std::string> output;  // --output and what goes with it
    const char* target;               // as the message names it
  };
  const std::string mp4 = program.Folder() + "/clip.mp4";
  const Case cases[] = {
      {{"--output", mp4}, "\"{file}\""},
      {{"--output", "-", "--format", "mkv"}, "standard output"},
  };
  const std::string bin = program.Folder() + "/bin/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output[1]);
    const auto phone = StartPhone();
    ASSERT_TRUE(phone);
    CliProcess cli(program.Path());
    std::vector<std::string> arguments{"record", "--port", phone->DevicePath(), "--frames", "2"};
    arguments.insert(arguments.end(), c.output.begin(), c.output.end());
    EXPECT_EQ(cli.Run(arguments), 2) << cli.Errors();
    std::string target = c.target;
    if (const std::size_t at = target.find("{file}"); at != std::string::npos)
      target.replace(at, 6, mp4);
    // The first place is beside the program; the second, the package's folder, depends on
    // the install prefix the build was configured with.
    const std::string line = cli.LastErrorLine();
    const std::string start = "tarnvik-cli: cannot record to " + target +
                              ": video recording needs the module tarnvik-video.so, which is "
                              "not installed (looked for \"" +
                              bin + "tarnvik-video.so\" and \"";
    const std::string end =
        "/tarnvik/tarnvik-video.so\"); webp, gif, png and y4m recordings "
        "work without it";
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
    EXPECT_TRUE(line.ends_with(end)) << line;
    EXPECT_EQ(cli.Output(), "");
    EXPECT_FALSE(std::filesystem::exists(mp4));
    EXPECT_EQ(phone->Mode(), phone::PhoneMode::kAt);
  }

  // The same copy records what needs no module.
  const auto phone = StartPhone();
  ASSERT_TRUE(phone);
  CliProcess cli(program.Path());
  const std::string webp = program.Folder() + "/clip.webp";
  ASSERT_EQ(cli.Run({"record", "--port", phone->DevicePath(), "--frames", "2", "--output", webp}),
            0)
      << cli.Errors();
  EXPECT_EQ(cli.LastErrorLine().rfind("Recording saved: " + webp + " (2 frames in ", 0), 0u)
      << cli.Errors();
  // The phone's display stands still: its two frames are one picture of the animation.
  const recording_test::DecodedAnimation animation = recording_test::DecodeWebp(webp);
  EXPECT_EQ(animation.error, "");
  EXPECT_EQ(animation.frames.size(), 1u);
}

}  // namespace
}  // namespace cli_testing
