#pragma once
// The lock that keeps a virtual phone's announcement (a link in the announced-ports folder,
// port_folder.h) true: the phone holds an exclusive lock on a file beside the link, named
// ".<link name>.lock" and holding the phone's process id, for as long as it serves the port.
// The kernel drops the lock when the process ends however it ends (SIGKILL too), so a link
// whose lock nobody holds is the leftover of a dead phone, and its device may by now be a
// pseudo-terminal of some other program.

#include <string>

namespace platform {

// The lock file's path for the announcement link at `linkPath`.
std::string AnnouncementLockPath(const std::string& linkPath);

// Held by the announcing phone. Take() succeeds only when no live process holds the name.
class AnnouncementLock {
 public:
  AnnouncementLock() = default;
  ~AnnouncementLock();  // Release()
  AnnouncementLock(const AnnouncementLock&) = delete;
  AnnouncementLock& operator=(const AnnouncementLock&) = delete;

  // Takes the lock of the announcement at `linkPath` without waiting and writes this
  // process's id into it. False when another live process holds it (`error` empty: try
  // another name) or the file cannot be made (`error` says why).
  bool Take(const std::string& linkPath, std::string* error);
  // Removes the lock file and lets the lock go; call after the link itself is removed.
  void Release();

 private:
  int fd_ = -1;
  std::string path_;
};

// What a reader finds of the announcement at `linkPath`.
struct AnnouncementState {
  bool live = false;  // its phone holds the lock
  long process = 0;   // the phone's process id, when it wrote one
};

// Whether the announcement at `linkPath` is held by a live phone. A stale one (no lock file,
// or a lock nobody holds) is removed, link and lock file, so that the next reader does not
// meet it again.
AnnouncementState CheckAnnouncement(const std::string& linkPath);

}  // namespace platform
