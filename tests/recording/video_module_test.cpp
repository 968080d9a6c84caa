// The video module as a program finds and loads it: beside the program first, and every way
// it cannot be used named with the module's place and the reason.

#include <dlfcn.h>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "recording/video_module_loader.h"
#include "scratch_folder.h"

namespace recording_test {
namespace {

std::string ProgramFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

bool Mapped(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.ends_with(" " + path)) return true;
  return false;
}

TEST(VideoModule, IsLoadedFromTheFirstPlaceThatHasIt) {
  const std::vector<std::string> places = VideoModulePlaces();
  ASSERT_EQ(places.size(), 2u);
  // The build links the module beside its programs (these tests among them).
  EXPECT_EQ(places[0], ProgramFolder() + "/tarnvik-video.so");
  EXPECT_TRUE(places[1].ends_with("/tarnvik/tarnvik-video.so")) << places[1];

  testing_support::ScratchFolder folder;
  std::string error;
  const VideoModuleEntry* entry = LoadVideoModule({folder / "tarnvik-video.so", places[0]}, &error);
  ASSERT_NE(entry, nullptr) << error;
  EXPECT_NE(entry->openFile, nullptr);
  EXPECT_NE(entry->openMatroskaStream, nullptr);
  EXPECT_TRUE(Mapped(std::filesystem::canonical(places[0]).string()));
}

// The file of the library that holds `symbol`: a shared object that is no video module.
std::string LibraryOf(void* symbol) {
  Dl_info info{};
  return dladdr(symbol, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "";
}

TEST(VideoModule, ThatCannotBeUsedIsNamedWithWhy) {
  testing_support::ScratchFolder folder;
  const std::string notElf = folder / "text/tarnvik-video.so";
  std::filesystem::create_directories(folder / "text");
  std::ofstream(notElf) << "not a module\n";
  const std::string gif = LibraryOf(reinterpret_cast<void*>(&DGifOpenFileName));
  ASSERT_FALSE(gif.empty());
  const std::string other = TARNVIK_MODULE_OF_ANOTHER_VERSION;
  const std::string version = TARNVIK_VERSION;

  const struct {
    const char* what;
    std::vector<std::string> places;
    std::string error;  // the whole text, or its start when `whole` is false
    bool whole;
  } cases[] = {
      {"none there",
       {folder / "a/tarnvik-video.so", folder / "b/tarnvik-video.so"},
       "video recording needs the module tarnvik-video.so, which is not installed (looked for \"" +
           (folder / "a/tarnvik-video.so") + "\" and \"" + (folder / "b/tarnvik-video.so") + "\")",
       true},
      {"no place known",
       {},
       "video recording needs the module tarnvik-video.so, which is looked for beside the "
       "program, and the program's own file (/proc/self/exe) cannot be read",
       true},
      {"not a shared object",
       {notElf},
       "video recording needs the module \"" + notElf + "\", which cannot be loaded: " + notElf +
           ": ",
       false},
      {"a library without the entry",
       {gif},
       "video recording needs the module \"" + gif +
           "\", which is no video module of this program (it has no tarnvik_video_module_entry)",
       true},
      {"another version",
       {other},
       "video recording needs the module \"" + other + "\", which is of version 0.9.0.0, not of " +
           "this program's " + version,
       true},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(LoadVideoModule(c.places, &error), nullptr) << c.what;
    if (c.whole)
      EXPECT_EQ(error, c.error) << c.what;
    else
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace recording_test
