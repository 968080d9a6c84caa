// The recorded sessions of this folder: each trace is played back by tarnvik-phone --replay and
// captured again with the arguments it was recorded with; the capture must end as it did then,
// print the same log and write the same picture, and the replaying phone must have heard every
// request of the trace and nothing else. Then the way the replay says that a host went another
// way: a capture's session played to `info`.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_program.h"
#include "file_bytes.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;

const fs::path kSessions = TARNVIK_SESSIONS_FOLDER;
const std::string kCli = TARNVIK_CLI_PROGRAM;
const std::string kPhone = TARNVIK_PHONE_PROGRAM;
constexpr std::chrono::seconds kGuard{60};
// A replaying phone off the trace's way ends with this status.
constexpr int kOffTheTrace = 3;

// The sessions are the traces in the folder, by name, as the build found them.
std::vector<std::string> SessionNames() {
  std::vector<std::string> names;
  std::istringstream words(TARNVIK_SESSION_NAMES);
  for (std::string name; words >> name;) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// tarnvik-phone --replay TRACE as a child; its output and errors in `folder`.
class ReplayingPhone {
 public:
  ReplayingPhone(const testing_support::ScratchFolder& folder, const std::string& trace)
      : program_(folder / "phone.out", folder / "phone.err") {
    started_ = program_.Start({kPhone, "--no-announce", "--replay", trace}) &&
               program_.WaitForOutput("\n", std::chrono::milliseconds(5000));
    if (started_) devicePath_ = Lines(program_.Output()).front();
  }
  bool Started() const { return started_; }
  const std::string& DevicePath() const { return devicePath_; }
  std::string Errors() const { return program_.Errors(); }
  int Stop() { return program_.Stop(); }
  int Wait() { return program_.Wait(std::chrono::milliseconds(5000)); }

 private:
  testing_support::ChildProgram program_;
  bool started_ = false;
  std::string devicePath_;
};

class RecordedSession : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordedSession, CapturedAgainGivesTheSamePictureAndLog) {
  const fs::path session = kSessions / GetParam();
  testing_support::ScratchFolder folder("tarnvik-session");
  ReplayingPhone phone(folder, session.string() + ".trace");
  ASSERT_TRUE(phone.Started()) << phone.Errors();
  const std::string picture = folder / "picture.png";
  std::vector<std::string> argv{kCli};
  for (const std::string& word : Lines(ReadFileBytes(session.string() + ".args")))
    argv.push_back(Replace(Replace(word, "{port}", phone.DevicePath()), "{picture}", picture));
  ASSERT_GT(argv.size(), 1u) << "no arguments recorded for " << GetParam();
  testing_support::ChildProgram cli(folder / "out", folder / "err");
  const int status = cli.Run(argv, kGuard);

  EXPECT_EQ(std::to_string(status) + "\n", ReadFileBytes(session.string() + ".status"));
  const std::string log =
      Replace(Replace(ReadFileBytes(session.string() + ".log"), "{port}", phone.DevicePath()),
              "{picture}", picture);
  EXPECT_EQ(Lines(log), Lines(cli.Errors()));
  if (fs::exists(session.string() + ".png")) {
    EXPECT_EQ(ReadFileBytes(session.string() + ".png"), ReadFileBytes(picture))
        << "the picture differs from " << session.string() << ".png";
  } else {
    EXPECT_FALSE(fs::exists(picture)) << "the recorded capture wrote no picture";
  }
  // Status 0: every request of the trace came, in order, at its speed, and nothing else.
  EXPECT_EQ(0, phone.Stop()) << phone.Errors();
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordedSession, ::testing::ValuesIn(SessionNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return "S" + name;
                         });

// A capture's session played to `info`: info asks the phone's model at once, where the capture
// sent its probe; the replaying phone names the trace's line, answers nothing and ends, and info
// fails.
TEST(ReplayOffTheTrace, InfoAgainstACaptureNamesTheTraceLineAndFails) {
  testing_support::ScratchFolder folder("tarnvik-session");
  ReplayingPhone phone(folder, (kSessions / "bw.trace").string());
  ASSERT_TRUE(phone.Started()) << phone.Errors();
  testing_support::ChildProgram cli(folder / "out", folder / "err");
  const int status = cli.Run({kCli, "info", "--port", phone.DevicePath()}, kGuard);
  EXPECT_EQ(1, status) << cli.Errors();
  EXPECT_EQ(kOffTheTrace, phone.Wait());
  // The trace's first line is the capture's probe, "." CR at 115200 baud; info begins with
  // "AT" CR at 57600.
  EXPECT_EQ("tarnvik-phone: line 1: expected 2E0D got 41540D\n", phone.Errors());
}

}  // namespace
