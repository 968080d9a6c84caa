#pragma once
// SystemTtys: the ttys that the system itself uses, so that no run takes one for a phone's
// port by itself: the kernel's consoles (it writes its messages there, and a getty often waits
// on them) and the controlling terminals of logins.
//
// Read once, at construction, from:
// - <sysfs>/class/tty/console/active and <proc>/consoles: the console ttys, by name;
// - <proc>/<pid>/stat of every process: its controlling terminal, by device number. A tty
//   that is some process's controlling terminal has a login on it (a getty waiting for a
//   user, or the session that followed), named after that session's leader.
// A file that cannot be read adds nothing; there are no errors. An empty root reads nothing
// from that source (the tests' sysfs trees come without a /proc).

#include <sys/types.h>
#include <map>
#include <set>
#include <string>

namespace platform {

class SystemTtys {
 public:
  SystemTtys(const std::string& sysfsRoot, const std::string& procRoot);

  // What the system uses `devicePath` for, in words for the user: "the system console",
  // "a login (agetty, process 512)"; empty when it uses it for nothing we know of.
  std::string UseOf(const std::string& devicePath) const;

 private:
  void ReadConsoles(const std::string& sysfsRoot, const std::string& procRoot);
  void ReadLogins(const std::string& procRoot);

  std::set<std::string> consoles_;       // device paths ("/dev/ttyS0")
  std::map<dev_t, std::string> logins_;  // controlling terminal -> "agetty, process 512"
};

}  // namespace platform
