// The settings file on disk: typed reads with their defaults, writes that keep everything else,
// files that cannot be read or written, and the replacement that never leaves half a file.

#include "platform/profile_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "file_bytes.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using platform::ProfileFile;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

namespace {

class ProfileFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.Path().empty());
    folder_ = scratch_.Path();
  }
  void TearDown() override {
    // A test may have locked a folder; without root the scratch folder could not be removed.
    std::error_code ec;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::recursive_directory_iterator it(folder_, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
      }
    }
  }

  // Files in the folder other than the settings file itself: a leftover temporary file.
  std::vector<std::string> OtherFiles(const std::string& keep) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path().filename() != keep) names.push_back(entry.path().filename().string());
    }
    return names;
  }

  testing_support::ScratchFolder scratch_{"tarnvik-profile"};
  fs::path folder_;
};

TEST_F(ProfileFileTest, MissingFileGivesEveryDefault) {
  const ProfileFile ini((folder_ / "none.INI").string());
  EXPECT_EQ(ini.ReadValue("Application", "Top"), std::nullopt);
  EXPECT_EQ(ini.ReadInteger("Application", "Top", 100), 100);
  EXPECT_EQ(ini.ReadString("COM Port", "COMPortNumber", "COM1"), "COM1");
  EXPECT_TRUE(ini.ReadBool("Application", "FirstStart", true));
  EXPECT_FALSE(fs::exists(folder_ / "none.INI"));  // reading never creates the file
}

TEST_F(ProfileFileTest, TypedReadsFollowTheValueForms) {
  const fs::path file = folder_ / "t.INI";
  WriteFileBytes(file,
                 "[Application]\r\nTop=0x64\r\nLeft= -5\r\nFirstStart=0\r\n"
                 "[COM Port]\r\nBaudRate=seven\r\nParity=\r\nDataBits=9999999999\r\n"
                 "AdvancedMode=$1F\r\nAutoDetect=yes\r\nCOMPortNumber=\"COM12\"\r\n"
                 "[Display Typ]\r\n0A=x10\r\n");
  const ProfileFile ini(file.string());
  EXPECT_EQ(ini.ReadInteger("Application", "Top", 1), 100);
  EXPECT_EQ(ini.ReadInteger("Application", "Left", 1), -5);
  EXPECT_EQ(ini.ReadInteger("COM Port", "BaudRate", 7), 7);  // no integer
  EXPECT_EQ(ini.ReadInteger("COM Port", "Parity", 3), 3);    // empty
  EXPECT_EQ(ini.ReadInteger("COM Port", "DataBits", 4), 4);  // out of range
  EXPECT_EQ(ini.ReadInteger("Display Typ", "0a", -1), 16);   // key case ignored
  EXPECT_EQ(ini.ReadString("COM Port", "COMPortNumber", "COM1"), "COM12");
  EXPECT_EQ(ini.ReadString("COM Port", "Parity", "x"), "");  // present but empty
  EXPECT_FALSE(ini.ReadBool("Application", "FirstStart", true));
  EXPECT_TRUE(ini.ReadBool("COM Port", "AdvancedMode", false));  // non-zero integer
  EXPECT_TRUE(ini.ReadBool("COM Port", "AutoDetect", true));     // no integer: default
  EXPECT_FALSE(ini.ReadBool("COM Port", "AutoDetect", false));
}

TEST_F(ProfileFileTest, EveryReadSeesTheFileAsItIsNow) {
  const fs::path file = folder_ / "t.INI";
  const ProfileFile ini(file.string());
  WriteFileBytes(file, "[A]\nk=1\n");
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
  WriteFileBytes(file, "[A]\nk=2\n");
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 2);
  fs::remove(file);
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 0);
}

TEST_F(ProfileFileTest, WritesCreateTheFileAndKeepEverythingElse) {
  const fs::path file = folder_ / "tool.INI";
  const std::string handWritten =
      "; kept as it is\r\n[COM Port]\r\nAdvancedMode=1\r\n  BaudRate = 3\r\n\r\n"
      "[Display Typ]\r\n0A=256\r\n0b=4096";
  WriteFileBytes(file, handWritten);
  const ProfileFile ini(file.string());
  std::string error;
  ASSERT_TRUE(ini.WriteInteger("com port", "baudrate", 7, &error)) << error;
  ASSERT_TRUE(ini.WriteBool("Application", "FirstStart", false, &error)) << error;
  ASSERT_TRUE(ini.WriteString("COM Port", "COMPortNumber", "/dev/ttyUSB0", &error)) << error;
  ASSERT_TRUE(ini.WriteInteger("Application", "Top", -20, &error)) << error;
  EXPECT_EQ(ReadFileBytes(file),
            "; kept as it is\r\n[COM Port]\r\nAdvancedMode=1\r\nBaudRate=7\r\n"
            "COMPortNumber=/dev/ttyUSB0\r\n\r\n"
            "[Display Typ]\r\n0A=256\r\n0b=4096\r\n[Application]\r\nFirstStart=0\r\nTop=-20\r\n");
  EXPECT_EQ(ini.ReadInteger("Application", "Top", 100), -20);
  EXPECT_TRUE(OtherFiles("tool.INI").empty());

  const fs::path fresh = folder_ / "fresh.INI";
  ASSERT_TRUE(ProfileFile(fresh.string()).WriteInteger("Application", "Left", 100));
  EXPECT_EQ(ReadFileBytes(fresh), "[Application]\nLeft=100\n");
}

TEST_F(ProfileFileTest, GarbageInTheFileIsReadAroundAndKept) {
  const fs::path file = folder_ / "g.INI";
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 7919) & 0xFF));
  const std::string longLine = "noise=" + std::string(3 << 20, 'y') + "\n";
  WriteFileBytes(file, garbage + "\n[A]\n" + longLine + "k=5\n[A]\nk=6\n");
  const ProfileFile ini(file.string());
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 5);  // the first of the duplicates
  ASSERT_TRUE(ini.WriteInteger("A", "k", 8));
  EXPECT_EQ(ReadFileBytes(file), garbage + "\n[A]\n" + longLine + "k=8\n[A]\nk=6\n");
}

TEST_F(ProfileFileTest, AFolderInPlaceOfTheFileGivesDefaultsAndAWriteError) {
  const fs::path file = folder_ / "dir.INI";
  fs::create_directory(file);
  fs::create_directory(file / "inside");
  const ProfileFile ini(file.string());
  EXPECT_EQ(ini.ReadInteger("Application", "Top", 100), 100);
  std::string error;
  EXPECT_FALSE(ini.WriteInteger("Application", "Top", 1, &error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(file / "inside"));
  EXPECT_TRUE(OtherFiles("dir.INI").empty());
}

TEST_F(ProfileFileTest, AFifoInPlaceOfTheFileNeitherBlocksNorIsReplaced) {
  const fs::path file = folder_ / "fifo.INI";
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  const ProfileFile ini(file.string());
  EXPECT_EQ(ini.ReadInteger("Application", "Top", 100), 100);
  std::string error;
  EXPECT_FALSE(ini.WriteInteger("Application", "Top", 1, &error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_TRUE(fs::is_fifo(file));
}

TEST_F(ProfileFileTest, WritesWhereNoFileCanBeMadeFailNamingTheFile) {
  WriteFileBytes(folder_ / "plain", "a file, not a folder");
  const fs::path cases[] = {folder_ / "missing" / "tool.INI", folder_ / "plain" / "tool.INI"};
  for (const fs::path& file : cases) {
    std::string error;
    EXPECT_FALSE(ProfileFile(file.string()).WriteString("A", "k", "v", &error)) << file;
    EXPECT_EQ(error.rfind("Unable to write to " + file.string() + ": ", 0), 0u) << error;
  }
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
  EXPECT_EQ(ReadFileBytes(folder_ / "plain"), "a file, not a folder");
}

TEST_F(ProfileFileTest, AnEntryThatWouldBreakALineIsRefusedAndTheFileKept) {
  const fs::path file = folder_ / "t.INI";
  WriteFileBytes(file, "[A]\nk=1\n");
  std::string error;
  EXPECT_FALSE(ProfileFile(file.string()).WriteString("A", "k", "1\n[B]\nx=2", &error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(file), "[A]\nk=1\n");
}

TEST_F(ProfileFileTest, AWriteKeepsTheModeAndOwnerOfTheFile) {
  const fs::path file = folder_ / "t.INI";
  WriteFileBytes(file, "[A]\nk=1\n");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  // Handing the file to another user is only possible for root; the check of the owner then
  // shows that the replacement carries it over.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
  }
  ASSERT_TRUE(ProfileFile(file.string()).WriteInteger("A", "k", 2));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
  }
  EXPECT_EQ(ReadFileBytes(file), "[A]\nk=2\n");
}

// A file nobody may write is kept, also by root (whom the system would let write it); one that
// anyone may write is replaced, its mode kept.
TEST_F(ProfileFileTest, AFileWithoutWriteBitsIsKeptWhoeverWrites) {
  const struct {
    mode_t mode;
    bool written;
  } rows[] = {{0444, false}, {0400, false}, {0440, false}, {0644, true}, {0464, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    const fs::path file = folder_ / "t.INI";
    fs::remove(file);
    WriteFileBytes(file, "[A]\nk=1\n");
    ASSERT_EQ(chmod(file.c_str(), row.mode), 0);
    std::string error;
    // The group's write bit counts for a writer in the group; as the owner, root or not, only
    // the owner's bit lets this process write without root's privilege.
    const bool mayWrite = row.written && (geteuid() == 0 || (row.mode & S_IWUSR) != 0);
    EXPECT_EQ(ProfileFile(file.string()).WriteInteger("A", "k", 2, &error), mayWrite) << error;
    EXPECT_EQ(ReadFileBytes(file), mayWrite ? "[A]\nk=2\n" : "[A]\nk=1\n");
    if (!mayWrite) {
      EXPECT_EQ(error.rfind("Unable to write to " + file.string() + ": ", 0), 0u) << error;
    }
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, row.mode);
  }
}

TEST_F(ProfileFileTest, ALinkedFileStaysALinkAndItsTargetChanges) {
  fs::create_directory(folder_ / "real");
  const fs::path target = folder_ / "real" / "tool.INI";
  WriteFileBytes(target, "[A]\nk=1\n");
  const fs::path link = folder_ / "tool.INI";
  fs::create_symlink(target, link);
  ASSERT_TRUE(ProfileFile(link.string()).WriteInteger("A", "k", 2));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(target), "[A]\nk=2\n");
}

// A write that fails half-way (here: the file-size limit, as a full disk would) leaves the old
// file whole and no temporary file behind.
TEST_F(ProfileFileTest, AFailedReplacementLeavesTheOldFileWhole) {
  const fs::path file = folder_ / "t.INI";
  const std::string old = "[A]\nk=1\n" + std::string(8000, ';') + "\n";
  WriteFileBytes(file, old);

  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  std::string error;
  const bool written = ProfileFile(file.string()).WriteInteger("A", "k", 2, &error);

  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(written);
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(file), old);
  EXPECT_TRUE(OtherFiles("t.INI").empty());
}

// A writer killed before its rename leaves its temporary file; the next write removes it once
// that process is gone, and leaves a live writer's file and anything else alone.
TEST_F(ProfileFileTest, AWriteRemovesTheTemporaryFilesOfWritersThatDied) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);  // now a process id that no process has

  const std::string dead = "t.INI.tmp-" + std::to_string(child) + "-17";
  const std::string live = "t.INI.tmp-" + std::to_string(getpid()) + "-18";
  const std::string others[] = {live, "t.INI.tmp-x-19", "t.INI.tmp-" + std::to_string(child),
                                "u.INI.tmp-" + std::to_string(child) + "-20"};
  WriteFileBytes(folder_ / dead, "[A]\nk=half");
  for (const std::string& name : others) WriteFileBytes(folder_ / name, "keep");
  fs::create_directory(folder_ / ("t.INI.tmp-" + std::to_string(child) + "-21"));

  ASSERT_TRUE(ProfileFile((folder_ / "t.INI").string()).WriteInteger("A", "k", 1));

  EXPECT_FALSE(fs::exists(folder_ / dead));
  for (const std::string& name : others) EXPECT_EQ(ReadFileBytes(folder_ / name), "keep") << name;
  EXPECT_TRUE(fs::is_directory(folder_ / ("t.INI.tmp-" + std::to_string(child) + "-21")));
}

// A folder without write access. Root may write anywhere, so as root the write runs in a child
// process that has given up root for the "nobody" user.
TEST_F(ProfileFileTest, AFolderWithoutWriteAccessGivesTheWriteError) {
  const fs::path locked = folder_ / "locked";
  fs::create_directory(locked);
  const fs::path file = locked / "tool.INI";
  WriteFileBytes(file, "[A]\nk=1\n");
  ASSERT_EQ(chmod(file.c_str(), 0666), 0);
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
      const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
      if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(2);
    }
    std::string error;
    const bool written = ProfileFile(file.string()).WriteInteger("A", "k", 2, &error);
    (void)!write(pipeFds[1], error.data(), error.size());
    _exit(written ? 1 : 0);
  }
  close(pipeFds[1]);
  std::string error;
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) error.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 2) << "could not give up root";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write succeeded in a read-only folder";
  EXPECT_EQ(error.rfind("Unable to write to " + file.string() + ": ", 0), 0u) << error;
  EXPECT_EQ(ReadFileBytes(file), "[A]\nk=1\n");
}

}  // namespace
