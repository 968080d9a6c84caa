#include "platform/port_announcement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace platform {
namespace {

long ReadProcessId(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  long pid = 0;
  if (n > 0) std::from_chars(text, text + n, pid);
  return pid;
}

bool IsSymlink(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

std::string AnnouncementLockPath(const std::string& linkPath) {
  const std::filesystem::path link(linkPath);
  // Built in steps: GCC 12 at -O3 takes "." + a temporary for an overlapping copy
  // (-Wrestrict).
  std::string name = ".";
  name += link.filename().string();
  name += ".lock";
  return (link.parent_path() / name).string();
}

AnnouncementLock::~AnnouncementLock() { Release(); }

bool AnnouncementLock::Take(const std::string& linkPath, std::string* error) {
  Release();
  const std::string path = AnnouncementLockPath(linkPath);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (error) *error = "cannot make " + path + ": " + std::strerror(errno);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    close(fd);
    if (error)
      *error = reason == EWOULDBLOCK ? "" : "cannot lock " + path + ": " + std::strerror(reason);
    return false;
  }
  // A reader that removed this file as stale before we locked it: start again on a new one.
  struct stat opened {
  }, named{};
  if (fstat(fd, &opened) != 0 || stat(path.c_str(), &named) != 0 || opened.st_ino != named.st_ino) {
    close(fd);
    return Take(linkPath, error);
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) != 0 ||
      pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

void AnnouncementLock::Release() {
  if (fd_ < 0) return;
  unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
  path_.clear();
}

AnnouncementState CheckAnnouncement(const std::string& linkPath) {
  const std::string lockPath = AnnouncementLockPath(linkPath);
  const int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0 && flock(fd, LOCK_SH | LOCK_NB) != 0) {
    const AnnouncementState live{true, ReadProcessId(fd)};
    close(fd);
    return live;
  }
  // Stale. While this reader holds the lock no phone can take the name; one that opens the
  // file after it is gone makes a new one and a new link, after this link is removed.
  if (IsSymlink(linkPath)) unlink(linkPath.c_str());
  if (fd >= 0) {
    unlink(lockPath.c_str());
    close(fd);
  }
  return {};
}

}  // namespace platform
