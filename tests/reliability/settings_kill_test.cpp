// SIGKILL at random moments of SaveSettings, run by the window's own code in a child process
// (tarnvik_settings_saver), and the settings file must always be whole afterwards.
//
// Whole means: the file's bytes are exactly one of the files that the save passes through.
// SaveSettings writes 14 keys one after the other, and each write replaces the file at once,
// so after the first k writes of a save (k = 0 to 14) keys 1 to k hold the new choices and
// keys k+1 to 14 the choices of the save before (or what the seed file held). Every other line
// (comments, "AdvancedMode", "Display Typ", keys the program does not know) stays byte for
// byte, line breaks included. A missing, empty, cut-short or mixed-up file is a failure, and so
// is any key j written while a key i < j of the same save is not.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "saved_choices.h"
#include "scratch_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What each key holds: a value, or nothing when the key is not in the file.
using KeyState = std::array<std::optional<std::string>, kSavedKeys.size()>;

KeyState StateOf(const SavedValues& values) {
  KeyState state;
  for (std::size_t i = 0; i < values.size(); ++i) state[i] = values[i];
  return state;
}

// One line of a settings file as the tests expect it: fixed text, or the line of saved key
// `key` ("<name>=<value>"), or a section header that exists once its key `key` has been added.
struct TemplateLine {
  enum Kind { kText, kKey, kSectionOf } kind;
  std::string text;  // the fixed text, or the section header
  int key = -1;
};

TemplateLine Text(std::string text) { return {TemplateLine::kText, std::move(text), -1}; }
TemplateLine Key(int key) { return {TemplateLine::kKey, {}, key}; }
TemplateLine SectionOf(std::string header, int key) {
  return {TemplateLine::kSectionOf, std::move(header), key};
}

std::string Render(const std::vector<TemplateLine>& lines, const KeyState& state,
                   const std::string& lineBreak) {
  std::string text;
  for (const TemplateLine& line : lines) {
    switch (line.kind) {
      case TemplateLine::kText:
        text += line.text + lineBreak;
        break;
      case TemplateLine::kKey:
        if (state[line.key])
          text += std::string(kSavedKeys[line.key].key) + "=" + *state[line.key] + lineBreak;
        break;
      case TemplateLine::kSectionOf:
        if (state[line.key]) text += line.text + lineBreak;
        break;
    }
  }
  return text;
}

struct Scenario {
  const char* name;
  std::string lineBreak;
  std::vector<TemplateLine> lines;  // the file once every key is in it, in file order
  KeyState seed;                    // what the seed file holds
};

// A file that already holds every key, with the choices of set B, CR LF line breaks and lines
// of its own between them.
Scenario EveryKeyPresent() {
  return {"EveryKeyPresent",
          "\r\n",
          {Text("; Tarnvik settings, edited by hand"),
           Text("[Application]"),
           Key(0),
           Key(1),
           Key(2),
           Text("Note = kept as it is "),
           Text(""),
           Text("[COM Port]"),
           Key(3),
           Text("AdvancedMode=1"),
           Key(4),
           Key(5),
           Key(6),
           Key(7),
           Key(8),
           Key(9),
           Text(""),
           Text("[Display Typ]"),
           Text("22=4096"),
           Text("21 = 256"),
           Text("[Environment]"),
           Key(10),
           Key(11),
           Text("[Screenshot]"),
           Key(12),
           Text("[Phone Screen]"),
           Key(13),
           Text("[Someone Else]"),
           Text("Top=-1")},
          StateOf(kChoicesB.file)};
}

// A file that holds only what keeps the window quiet at start-up and the lines the program
// never writes: the first save adds keys to existing sections and adds whole sections.
Scenario FirstSaveAddsKeys() {
  KeyState seed;
  seed[2] = "0";   // FirstStart
  seed[10] = "0";  // TrayIcon
  return {"FirstSaveAddsKeys",
          "\n",
          {Text("[Application]"),
           Key(2),
           Key(0),
           Key(1),
           Text("[COM Port]"),
           Text("AdvancedMode=1"),
           Key(3),
           Key(4),
           Key(5),
           Key(6),
           Key(7),
           Key(8),
           Key(9),
           Text(""),
           Text("[Display Typ]"),
           Text("22=4096"),
           Text("[Environment]"),
           Key(10),
           Key(11),
           SectionOf("[Screenshot]", 12),
           Key(12),
           SectionOf("[Phone Screen]", 13),
           Key(13)},
          seed};
}

// Keys 0..k-1 from `now`, the others from `before`.
KeyState Mixed(const KeyState& now, const KeyState& before, std::size_t k) {
  KeyState state = before;
  for (std::size_t i = 0; i < k; ++i) state[i] = now[i];
  return state;
}

// Every text the file may hold after a kill, with where in a save it stands ("A over B, 5 keys
// written").
std::map<std::string, std::string> WholeFiles(const Scenario& s) {
  const KeyState a = StateOf(kChoicesA.file), b = StateOf(kChoicesB.file);
  std::map<std::string, std::string> files;
  const struct {
    const char* name;
    const KeyState& now;
    const KeyState& before;
  } saves[] = {{"A over the seed", a, s.seed}, {"B over A", b, a}, {"A over B", a, b}};
  for (const auto& save : saves) {
    for (std::size_t k = 0; k <= kSavedKeys.size(); ++k) {
      // A key written with the value it had ("FirstStart") leaves the same text as before
      // its write: such places share one entry, named by the first of them.
      files.emplace(Render(s.lines, Mixed(save.now, save.before, k), s.lineBreak),
                    std::string(save.name) + ", " + (k < 10 ? " " : "") + std::to_string(k) +
                        " keys written");
    }
  }
  return files;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The saver as a child process whose standard output is a pipe to us.
class Saver {
 public:
  // The saver's own messages (Qt's among them) go to `log`, to be shown when a round fails.
  Saver(const fs::path& settings, const fs::path& log) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    const std::string path = settings.string();
    char* argv[] = {const_cast<char*>(TARNVIK_SETTINGS_SAVER), const_cast<char*>(path.c_str()),
                    nullptr};
    if (posix_spawn(&pid_, TARNVIK_SETTINGS_SAVER, &actions, nullptr, argv, environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~Saver() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }

  // The next byte the saver writes, waiting up to `limit`; 0 when none came.
  char Next(std::chrono::milliseconds limit) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(limit.count())) != 1) return 0;
    char c = 0;
    return read(out_, &c, 1) == 1 ? c : 0;
  }

  // Kills the saver; true when SIGKILL is what ended it (it did not die of something else
  // first).
  bool Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    const bool reaped = waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

constexpr std::chrono::seconds kStartLimit{30};

class SettingsKill : public ::testing::TestWithParam<Scenario (*)()> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.Path().empty());
    root_ = scratch_.Path();
    folder_ = root_ / "settings";
    log_ = root_ / "saver.log";
    fs::create_directories(folder_);
  }
  void TearDown() override {
    if (HasFailure()) std::cout << "saver's messages:\n" << ReadFile(log_).value_or("") << "\n";
  }

  testing_support::ScratchFolder scratch_{"tarnvik-kill-" + std::string(GetParam()().name)};
  fs::path root_;
  fs::path folder_;  // holds the settings file and nothing else
  fs::path log_;
};

// How many kills a run makes: TARNVIK_KILL_ROUNDS, else 150 per scenario.
int Rounds() {
  const char* text = std::getenv("TARNVIK_KILL_ROUNDS");
  const int rounds = text != nullptr ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 150;
}

TEST_P(SettingsKill, AKilledSaveLeavesAWholeFile) {
  const Scenario scenario = GetParam()();
  const fs::path settings = folder_ / "tarnvik.INI";
  const std::string seed = Render(scenario.lines, scenario.seed, scenario.lineBreak);
  const auto whole = WholeFiles(scenario);

  // How long one save takes here: the kills are spread over about two saves.
  WriteFile(settings, seed);
  Clock::duration saveTime;
  {
    Saver saver(settings, log_);
    ASSERT_TRUE(saver.Started());
    ASSERT_EQ(saver.Next(kStartLimit), 'R') << "the saver did not open its window";
    const auto start = Clock::now();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(saver.Next(kStartLimit), '.') << "no save completed";
    saveTime = (Clock::now() - start) / 4;
    ASSERT_TRUE(saver.Kill());
  }

  const unsigned seedValue = std::random_device{}();
  SCOPED_TRACE("random seed " + std::to_string(seedValue));
  std::mt19937 random(seedValue);
  const auto spread = std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 5 / 2);
  std::uniform_int_distribution<long> delay(0, spread.count());

  std::map<std::string, int> seen;  // where in a save the kills landed
  int leftovers = 0;
  for (int round = 0; round < Rounds(); ++round) {
    WriteFile(settings, seed);
    Saver saver(settings, log_);
    ASSERT_TRUE(saver.Started());
    ASSERT_EQ(saver.Next(kStartLimit), 'R') << "the saver did not open its window";
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ASSERT_TRUE(saver.Kill()) << "the saver ended before it was killed";

    const auto text = ReadFile(settings);
    ASSERT_TRUE(text.has_value()) << "round " << round << ": the settings file is gone";
    const auto found = whole.find(*text);
    ASSERT_TRUE(found != whole.end()) << "round " << round << ": the file is not whole:\n" << *text;
    ++seen[found->second];

    // A killed write may leave its temporary file; nothing else may appear beside the file.
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name == "tarnvik.INI") continue;
      ASSERT_EQ(name.rfind("tarnvik.INI.tmp-", 0), 0u) << "unexpected file " << name;
      fs::remove(entry.path());
      ++leftovers;
    }
  }

  // The kills must have landed inside saves, or this test proved nothing.
  int inside = 0;
  for (const auto& [where, count] : seen) {
    if (where.find(" 0 keys") == std::string::npos &&
        where.find(" " + std::to_string(kSavedKeys.size()) + " keys") == std::string::npos) {
      inside += count;
    }
  }
  std::ostringstream report;
  for (const auto& [where, count] : seen) report << "  " << where << ": " << count << "\n";
  std::cout << scenario.name << ": " << Rounds() << " kills, one save about "
            << std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count() << " us, "
            << leftovers << " temporary files left by killed writes\n"
            << report.str();
  EXPECT_GT(inside, 0) << "no kill landed between two keys of a save";
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsKill,
                         ::testing::Values(&EveryKeyPresent, &FirstSaveAddsKeys),
                         [](const auto& info) { return std::string(info.param().name); });

}  // namespace
