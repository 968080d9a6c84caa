/*
 * Collects the ttys that the kernel or a login holds and puts that use into words. The constructor
 * fills two tables from sysfs and procfs, console paths and logins by device number, and UseOf
 * answers from them, so later changes go unseen. Input that is unreadable or malformed is skipped.
 */
#include "platform/system_ttys.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The whole text must be a number: "512" passes, while "self", "512a" and an empty text give
// nullopt.
std::optional<long long> Integer(const std::string& text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

struct ProcessTty {
  long long session = 0;
  dev_t tty = 0;  // 0: none
};

// The fields of /proc/<pid>/stat after the command name, which is in parentheses and may hold
// blanks or parentheses itself: state, ppid, pgrp, session, tty_nr.
std::optional<ProcessTty> ReadProcessTty(const fs::path& statFile) {
  const std::string line = FirstLine(statFile);
  // Searching from the end finds the parenthesis that closes the name even when the name holds
  // one: "7 (a) b) S 1" leaves " S 1".
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  std::string state, parent, group, session, ttyNumber;
  if (!(fields >> state >> parent >> group >> session >> ttyNumber)) return std::nullopt;
  const auto sessionId = Integer(session);
  const auto tty = Integer(ttyNumber);
  if (!sessionId || !tty) return std::nullopt;
  // The kernel's encoding: minor bits 0-7 and 20-31, major bits 8-19.
  const auto encoded = static_cast<unsigned long long>(*tty);
  // A tty_nr of 1088 is 0x440, which gives major 4 and minor 64. The masks also drop the upper
  // bits that a negative number gains when widened.
  const unsigned majorNumber = static_cast<unsigned>((encoded >> 8) & 0xFFF);
  const unsigned minorNumber =
      static_cast<unsigned>((encoded & 0xFF) | ((encoded >> 12) & 0xFFF00));
  // makedev packs the pair in the C library's own layout, so the key can equal the st_rdev that
  // UseOf looks up.
  return ProcessTty{*sessionId,
                    encoded == 0 ? 0 : static_cast<dev_t>(makedev(majorNumber, minorNumber))};
}

}  // namespace

SystemTtys::SystemTtys(const std::string& sysfsRoot, const std::string& procRoot) {
  ReadConsoles(sysfsRoot, procRoot);
  ReadLogins(procRoot);
}

void SystemTtys::ReadConsoles(const std::string& sysfsRoot, const std::string& procRoot) {
  // "tty0 ttyS0": the consoles the kernel writes to now.
  if (!sysfsRoot.empty()) {
    std::istringstream active(FirstLine(fs::path(sysfsRoot) / "class/tty/console/active"));
    for (std::string name; active >> name;) consoles_.insert("/dev/" + name);
  }
  // "ttyS0                -W- (EC  p a)    4:64": every registered console, a line each.
  if (!procRoot.empty()) {
    std::ifstream lines(fs::path(procRoot) / "consoles");
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      if (std::string name; words >> name) consoles_.insert("/dev/" + name);
    }
  }
}

void SystemTtys::ReadLogins(const std::string& procRoot) {
  if (procRoot.empty()) return;
  std::map<dev_t, long long> sessionOf;
  std::error_code error;
  // With the error_code overloads a failed step does not throw: the loop ends and keeps the logins
  // found so far.
  for (fs::directory_iterator it(procRoot, error), end; !error && it != end; it.increment(error)) {
    const std::string pid = it->path().filename().string();
    if (!Integer(pid)) continue;
    const auto process = ReadProcessTty(it->path() / "stat");
    if (!process || process->tty == 0) continue;
    // The first process seen on a tty decides; others with the same controlling terminal belong to
    // the same session.
    sessionOf.emplace(process->tty, process->session);
  }
  // Named after the session's leader: the getty or login, not whatever the user runs now.
  for (const auto& [tty, session] : sessionOf) {
    const std::string leader = std::to_string(session);
    std::string name = FirstLine(fs::path(procRoot) / leader / "comm");
    if (name.empty()) name = "a program";
    logins_[tty] = name + ", process " + leader;
  }
}

std::string SystemTtys::UseOf(const std::string& devicePath) const {
  // Consoles are matched by path text and come first, so a console that also carries a login is
  // reported as the console.
  if (consoles_.count(devicePath) != 0) return "the system console";
  if (logins_.empty()) return {};
  struct stat st {};
  // stat follows symbolic links, so another name for the same device finds its login too.
  if (stat(devicePath.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return {};
  const auto login = logins_.find(st.st_rdev);
  return login == logins_.end() ? std::string() : "a login (" + login->second + ")";
}

}  // namespace platform
