// Where the settings file of an executable lies: beside it, or in the user's configuration
// folder when the executable's folder cannot be written.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/profile_file.h"
#include "scoped_env.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using platform::SettingsFilePathFor;
using testing_support::ScopedEnv;

namespace {

class SettingsPath : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.Path().empty());
    fs::create_directory(root_.Path() / "bin");
    fs::create_directory(root_.Path() / "a.b");
  }
  std::string At(const std::string& relative) const { return root_ / relative; }

  testing_support::ScratchFolder root_{"tarnvik-path"};
};

TEST_F(SettingsPath, BesideAWritableExecutableTheExtensionIsReplaced) {
  const struct {
    std::string executable, expected;
  } cases[] = {
      {"bin/tool.exe", "bin/tool.INI"}, {"bin/tarnvik", "bin/tarnvik.INI"},
      {"a.b/tool", "a.b/tool.INI"},     {"bin/tool.tar.gz", "bin/tool.tar.INI"},
      {"bin/Tool.EXE", "bin/Tool.INI"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsFilePathFor(At(c.executable)), At(c.expected)) << c.executable;
  }
}

TEST_F(SettingsPath, AnUnwritableFolderMovesTheFileToTheConfigurationFolder) {
  const ScopedEnv config("XDG_CONFIG_HOME", At("config").c_str());
  EXPECT_EQ(SettingsFilePathFor(At("gone/tool.exe")), At("config/tarnvik/tool.INI"));
  struct stat st {};
  ASSERT_EQ(stat(At("config/tarnvik").c_str(), &st), 0);  // made, so the first save succeeds
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // An executable path whose folder is a file cannot hold the settings either.
  EXPECT_EQ(SettingsFilePathFor(At("config/tarnvik/tool.INI/x.bin")), At("config/tarnvik/x.INI"));
}

TEST_F(SettingsPath, WithoutAnAbsoluteConfigHomeTheHomeFolderIsUsed) {
  const ScopedEnv home("HOME", At("home").c_str());
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/config"}) {
    const ScopedEnv config("XDG_CONFIG_HOME", xdg);
    EXPECT_EQ(SettingsFilePathFor(At("gone/tool.exe")), At("home/.config/tarnvik/tool.INI"))
        << (xdg ? xdg : "(unset)");
  }
  EXPECT_TRUE(fs::is_directory(At("home/.config/tarnvik")));
}

}  // namespace
