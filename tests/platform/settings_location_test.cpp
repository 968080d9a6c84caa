// Where the settings file lies and how it behaves for a user: beside the program (a portable
// install) or in the user's configuration folder, with the installed defaults standing in for
// a file that does not exist yet. Each case runs as a user for whom permissions count (nobody,
// when the tests run as root), through the file layer and through the window's own load and
// save, and checks that reading created nothing.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "file_bytes.h"
#include "platform/profile_file.h"
#include "platform/settings_location.h"
#include "scoped_env.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using platform::ProfileFile;
using platform::SettingsLocationFor;
using testing_support::ReadFileBytes;
using testing_support::ScopedEnv;
using testing_support::WriteFileBytes;

namespace {

// --- The name rule and the choice of folder, as the program's own user.

class SettingsLocationRule : public testing::Test {
 protected:
  std::string At(const std::string& relative) const { return root_ / relative; }
  testing_support::ScratchFolder root_{"tarnvik-location"};
};

TEST_F(SettingsLocationRule, BesideAWritableProgramTheExtensionIsReplaced) {
  fs::create_directory(At("bin"));
  fs::create_directory(At("a.b"));
  const struct {
    std::string executable, expected;
  } cases[] = {
      {"bin/tool.exe", "bin/tool.INI"}, {"bin/tarnvik", "bin/tarnvik.INI"},
      {"a.b/tool", "a.b/tool.INI"},     {"bin/tool.tar.gz", "bin/tool.tar.INI"},
      {"bin/Tool.EXE", "bin/Tool.INI"},
  };
  for (const auto& c : cases) {
    const auto where = SettingsLocationFor(At(c.executable));
    EXPECT_EQ(where.file, At(c.expected)) << c.executable;
    EXPECT_EQ(where.defaults, "") << c.executable;
    EXPECT_FALSE(where.makeFolder) << c.executable;
  }
}

TEST_F(SettingsLocationRule, ElsewhereTheConfigurationFolderIsUsedAndNothingIsCreated) {
  const ScopedEnv home("HOME", At("home").c_str());
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/config"}) {
    const ScopedEnv config("XDG_CONFIG_HOME", xdg);
    const auto where = SettingsLocationFor(At("gone/tool.exe"));
    EXPECT_EQ(where.file, At("home/.config/tarnvik/tool.INI")) << (xdg ? xdg : "(unset)");
    EXPECT_TRUE(where.makeFolder);
  }
  const ScopedEnv config("XDG_CONFIG_HOME", At("config").c_str());
  EXPECT_EQ(SettingsLocationFor(At("gone/tool.exe")).file, At("config/tarnvik/tool.INI"));
  // A program path whose folder is a file cannot hold the settings either.
  WriteFileBytes(At("plain"), "x");
  EXPECT_EQ(SettingsLocationFor(At("plain/x.bin")).file, At("config/tarnvik/x.INI"));
  EXPECT_FALSE(fs::exists(At("home")));
  EXPECT_FALSE(fs::exists(At("config")));
}

TEST_F(SettingsLocationRule, AnInstalledProgramKeepsItsSettingsPerUserEvenInAWritableFolder) {
  const ScopedEnv config("XDG_CONFIG_HOME", At("config").c_str());
  fs::create_directories(At("usr/bin"));
  fs::create_directories(At("usr/share/tarnvik"));
  WriteFileBytes(At("usr/share/tarnvik/tarnvik.INI"), "[Display Typ]\n22=4096\n");
  const auto installed = SettingsLocationFor(At("usr/bin/tarnvik"));
  EXPECT_EQ(installed.file, At("config/tarnvik/tarnvik.INI"));
  EXPECT_EQ(installed.defaults, At("usr/share/tarnvik/tarnvik.INI"));
  EXPECT_TRUE(installed.makeFolder);

  // A file beside it still makes it portable, and the defaults still stand behind that file.
  WriteFileBytes(At("usr/bin/tarnvik.INI"), "");
  const auto portable = SettingsLocationFor(At("usr/bin/tarnvik"));
  EXPECT_EQ(portable.file, At("usr/bin/tarnvik.INI"));
  EXPECT_EQ(portable.defaults, At("usr/share/tarnvik/tarnvik.INI"));
  EXPECT_FALSE(portable.makeFolder);
}

// The command line beside the window finds the window's file: portable, per user, installed.
TEST_F(SettingsLocationRule, TheCommandLineFindsTheWindowsFile) {
  const ScopedEnv config("XDG_CONFIG_HOME", At("config").c_str());
  fs::create_directory(At("bin"));
  EXPECT_EQ(platform::WindowSettingsLocationFor(At("bin/tarnvik-cli")).file, At("bin/tarnvik.INI"));
  EXPECT_EQ(platform::WindowSettingsLocationFor(At("gone/tarnvik-cli")).file,
            At("config/tarnvik/tarnvik.INI"));
  fs::create_directories(At("usr/bin"));
  fs::create_directories(At("usr/share/tarnvik"));
  WriteFileBytes(At("usr/share/tarnvik/tarnvik.INI"), "[Display Typ]\n22=4096\n");
  const auto installed = platform::WindowSettingsLocationFor(At("usr/bin/tarnvik-cli"));
  EXPECT_EQ(installed.file, At("config/tarnvik/tarnvik.INI"));
  EXPECT_EQ(installed.defaults, At("usr/share/tarnvik/tarnvik.INI"));
  WriteFileBytes(At("usr/bin/tarnvik.INI"), "");
  EXPECT_EQ(platform::WindowSettingsLocationFor(At("usr/bin/tarnvik-cli")).file,
            At("usr/bin/tarnvik.INI"));
}

// --- The cases a user meets, each as a user without root's privileges.

// Runs `body` in a child process as `uid` (when that differs from ours); what the child
// writes to its standard output is the result. The child ends with the body's status.
std::string RunAs(uid_t uid, gid_t gid, const std::function<int()>& body, int* status) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "pipe failed";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    dup2(pipeFds[1], STDOUT_FILENO);
    if (getuid() != uid && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
      _exit(97);
    const int result = body();
    std::fflush(nullptr);
    _exit(result);
  }
  close(pipeFds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0)
      out.append(buffer, static_cast<std::size_t>(n));
    else if (errno != EINTR)
      break;
  }
  close(pipeFds[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return out;
}

// Every entry below `root` with its type, mode, owner and content: what reading must not touch.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    lstat(entry.path().c_str(), &st);
    std::ostringstream line;
    line << std::oct << st.st_mode << " " << std::dec << st.st_uid << " "
         << (S_ISREG(st.st_mode) ? ReadFileBytes(entry.path()) : "");
    entries[fs::relative(entry.path(), root)] = line.str();
  }
  return entries;
}

std::string Line(const std::string& report, const std::string& word) {
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, word.size() + 1, word + " ") == 0) return line.substr(word.size() + 1);
  return "(no " + word + " line)";
}

// The file layer's part of the window's work, reported like the window probe does.
int FileLayer(const std::string& program, bool save) {
  const auto where = SettingsLocationFor(program);
  const ProfileFile file(where);
  std::printf("file %s\n", where.file.c_str());
  std::printf("position %d %d\n", file.ReadInteger("Application", "Left", 100),
              file.ReadInteger("Application", "Top", 100));
  std::printf("typ22 %d\n", file.ReadInteger("Display Typ", "22", -1));
  if (save) {
    std::string error;
    if (file.WriteInteger("Application", "Top", 9, &error) &&
        file.WriteInteger("Application", "Left", 7, &error)) {
      std::printf("saved\n");
    } else {
      std::printf("save-error %s\n", error.c_str());
    }
  }
  return 0;
}

const char kUserFile[] =
    "[Application]\nTop=30\nLeft=40\nFirstStart=0\n[Environment]\nTrayIcon=0\n";

struct UserCase {
  const char* name;
  bool folderWritable;   // the program's folder belongs to the user
  int fileMode;          // a settings file beside the program with this mode; 0 for none
  bool installed;        // the installed defaults lie at ../share/tarnvik/tarnvik.INI
  bool savedBeside;      // where the settings are: beside the program, else per user
  const char* position;  // the window's place after loading
  int typ22;             // the display-type table's entry 22
  bool saveSucceeds;
};

const UserCase kUserCases[] = {
    {"portable file in a read-only folder", false, 0644, false, true, "40 30", -1, false},
    {"read-only folder without a file", false, 0, false, false, "100 100", -1, true},
    {"read-only file in a writable folder", true, 0444, false, true, "40 30", -1, false},
    {"no file yet: installed defaults", true, 0, true, false, "100 100", 4096, true},
};

class SettingsForAUser : public testing::TestWithParam<std::pair<UserCase, bool>> {
 protected:
  void SetUp() override {
    if (getuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (nobody == nullptr) GTEST_SKIP() << "running as root and there is no user nobody";
      uid_ = nobody->pw_uid;
      gid_ = nobody->pw_gid;
    } else {
      uid_ = getuid();
      gid_ = getgid();
    }
    ASSERT_EQ(chmod(root_.Path().c_str(), 0755), 0);
#ifdef TARNVIK_WINDOW_PROBE
    // A copy the case's user can run: the build may lie in a home the user cannot enter
    // (Debian's homes are 0700).
    fs::copy_file(TARNVIK_WINDOW_PROBE, WindowProbe());
    ASSERT_EQ(chmod(WindowProbe().c_str(), 0755), 0);
#endif
  }

  fs::path WindowProbe() const { return root_.Path() / "window-probe"; }
  // A folder left read-only could not be emptied by a user other than root.
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(root_.Path() / "app/bin", fs::perms::owner_all, fs::perm_options::add, ignored);
  }

  // Makes `folder` belong to the case's user (root's chown; ours already) with `mode`.
  void Own(const fs::path& folder, mode_t mode) const {
    ASSERT_EQ(chown(folder.c_str(), uid_, gid_), 0);
    ASSERT_EQ(chmod(folder.c_str(), mode), 0);
  }

  int Run(const std::string& program, bool save, std::string* report) const {
    const bool window = GetParam().second;
    const std::string home = root_ / "home";
    int status = -1;
    *report = RunAs(
        uid_, gid_,
        [&]() -> int {
          setenv("HOME", home.c_str(), 1);
          unsetenv("XDG_CONFIG_HOME");
          if (!window) return FileLayer(program, save);
#ifdef TARNVIK_WINDOW_PROBE
          const std::string probe = WindowProbe().string();
          execl(probe.c_str(), probe.c_str(), program.c_str(), save ? "save" : "load",
                static_cast<char*>(nullptr));
#endif
          return 98;
        },
        &status);
    return status;
  }

  testing_support::ScratchFolder root_{"tarnvik-user"};
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

TEST_P(SettingsForAUser, ReadsWhatIsThereCreatesNothingAndSavesOrSaysWhy) {
  const UserCase& c = GetParam().first;
#ifndef TARNVIK_WINDOW_PROBE
  if (GetParam().second) GTEST_SKIP() << "built without the window";
#endif
  const fs::path root = root_.Path();
  const fs::path bin = root / "app/bin";
  fs::create_directories(bin);
  fs::create_directories(root / "home");
  Own(root / "home", 0755);
  if (c.installed) {
    fs::create_directories(root / "app/share/tarnvik");
    fs::copy_file(TARNVIK_SHIPPED_DEFAULTS, root / "app/share/tarnvik/tarnvik.INI");
  }
  const fs::path beside = bin / "tarnvik.INI";
  if (c.fileMode != 0) {
    WriteFileBytes(beside, kUserFile);
    ASSERT_EQ(chmod(beside.c_str(), static_cast<mode_t>(c.fileMode)), 0);
  }
  // A writable folder is the user's; a read-only one is not writable even for its owner.
  if (c.folderWritable)
    Own(bin, 0755);
  else
    ASSERT_EQ(chmod(bin.c_str(), 0555), 0);
  const fs::path perUser = root / "home/.config/tarnvik/tarnvik.INI";
  const std::string expectedFile = c.savedBeside ? beside : perUser;
  const std::string program = bin / "tarnvik";

  const auto before = Snapshot(root);
  std::string report;
  ASSERT_EQ(Run(program, false, &report), 0) << report;
  EXPECT_EQ(Line(report, "file"), expectedFile) << report;
  EXPECT_EQ(Line(report, "position"), c.position) << report;
  EXPECT_EQ(Line(report, "typ22"), std::to_string(c.typ22)) << report;
  EXPECT_EQ(Snapshot(root), before) << "reading changed the files";

  ASSERT_EQ(Run(program, true, &report), 0) << report;
  if (c.saveSucceeds) {
    EXPECT_NE(report.find("\nsaved\n"), std::string::npos) << report;
    const std::string saved = ReadFileBytes(expectedFile);
    EXPECT_NE(saved.find("Top=9"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Left=7"), std::string::npos) << saved;
    if (c.installed) {
      // The first save starts from the defaults, which stay as they were.
      EXPECT_EQ(saved.rfind(ReadFileBytes(TARNVIK_SHIPPED_DEFAULTS), 0), 0u) << saved;
      EXPECT_EQ(ReadFileBytes(root / "app/share/tarnvik/tarnvik.INI"),
                ReadFileBytes(TARNVIK_SHIPPED_DEFAULTS));
    }
    if (!c.savedBeside) {
      struct stat st {};
      ASSERT_EQ(stat(perUser.parent_path().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0700u);
      EXPECT_EQ(st.st_uid, uid_);
    }
  } else {
    EXPECT_EQ(Line(report, "save-error").rfind("Unable to write to " + expectedFile + ": ", 0), 0u)
        << report;
  }
  // Apart from the saved file and its folder, nothing changed: a refused save kept the file
  // byte for byte, with its mode and owner, and left no temporary file.
  auto after = Snapshot(root);
  if (c.saveSucceeds) {
    const std::string saved = fs::relative(expectedFile, root);
    after.erase(saved);
    if (!c.savedBeside) {
      after.erase("home/.config");
      after.erase("home/.config/tarnvik");
    }
  }
  EXPECT_EQ(after, before);
}

std::string CaseName(const testing::TestParamInfo<std::pair<UserCase, bool>>& info) {
  std::string name = std::string(info.param.second ? "Window_" : "FileLayer_");
  for (const char* p = info.param.first.name; *p != '\0'; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

std::vector<std::pair<UserCase, bool>> AllCases() {
  std::vector<std::pair<UserCase, bool>> all;
  for (bool window : {false, true})
    for (const UserCase& c : kUserCases) all.emplace_back(c, window);
  return all;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsForAUser, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
