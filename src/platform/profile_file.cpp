#include "platform/profile_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/profile_text.h"

namespace platform {
namespace {

// Reads the whole file into `text`: 0, or the reason it could not (ENOENT when there is none;
// EISDIR, EINVAL for anything else that is not a regular file). O_NONBLOCK keeps a FIFO
// planted under the file's name from blocking the open.
int ReadWholeFile(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  struct stat st {};
  int failure = 0;
  if (fstat(fd, &st) != 0) {
    failure = errno;
  } else if (!S_ISREG(st.st_mode)) {
    failure = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  char buffer[65536];
  while (failure == 0) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      failure = errno;
    }
  }
  close(fd);
  return failure;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A settings file that is a symbolic link stays one: the new text replaces its target.
std::string ResolvedTarget(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// Creates a temporary file beside `target` with a name no one else uses; -1 on failure.
int CreateTemporary(const std::string& target, std::string& tempPath) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    tempPath = target + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(now + attempt);
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The process id in a name that CreateTemporary made for `target`, or 0 when it is no such name.
pid_t TemporaryOwner(const std::string& target, const std::string& name) {
  const std::string base = target.substr(target.rfind('/') + 1) + ".tmp-";
  if (name.compare(0, base.size(), base) != 0) return 0;
  const std::size_t dash = name.find('-', base.size());
  if (dash == std::string::npos || dash == base.size() || dash + 1 == name.size()) return 0;
  pid_t pid = 0;
  for (std::size_t i = base.size(); i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  for (std::size_t i = dash + 1; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return 0;
  return pid;
}

// A writer killed between creating its temporary file and the rename leaves that file behind.
// Removes such leftovers beside `target` once their process is gone; a live writer's file (its
// own rename still to come) and anything that is not a plain file of that name stay.
void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const pid_t owner = TemporaryOwner(target, entry->d_name);
    if (owner <= 0 || kill(owner, 0) == 0 || errno != ESRCH) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
  }
  closedir(dir);
}

// Replaces the file at `path` with `text`: a crash or a full disk leaves either the old file
// or the new one, never a part of either. The old file's mode and, where allowed, its owner
// carry over. On failure returns the system's reason.
std::string ReplaceFile(const std::string& path, const std::string& text) {
  const std::string target = ResolvedTarget(path);
  struct stat old {};
  const bool existed = stat(target.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) {
    return S_ISDIR(old.st_mode) ? std::strerror(EISDIR) : "not a regular file";
  }
  // The rename needs only the folder's permission: without this a write-protected file in a
  // writable folder would be replaced behind its owner's back. Root may write any file, so a
  // file that nobody may write (0444) is kept by its mode as well.
  if (existed && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return std::strerror(errno);
  }
  if (existed && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return std::strerror(EACCES);

  std::string tempPath;
  const int fd = CreateTemporary(target, tempPath);
  if (fd < 0) return std::strerror(errno);

  int failure = 0;
  if (!WriteAll(fd, text)) failure = errno;
  if (failure == 0 && existed) {
    if (fchmod(fd, old.st_mode & 07777) != 0) failure = errno;
    // Root keeps any owner; anyone else keeps the group where they belong to it. A file that
    // another user owns and lets others write becomes the writer's: the atomic replace matters
    // more than the owner's name.
    if (failure == 0 && (old.st_uid != geteuid() || old.st_gid != getegid())) {
      if (fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
  }
  if (failure == 0 && fsync(fd) != 0) failure = errno;
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && rename(tempPath.c_str(), target.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(tempPath.c_str());
    return std::strerror(failure);
  }

  // Make the rename itself durable; the file is already complete either way.
  const int dir = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)fsync(dir);
    close(dir);
  }
  RemoveStaleTemporaries(target);
  return {};
}

// Creates `folder` and any missing parent, each private to the user (mode 0700).
void MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
    if (slash == std::string::npos) break;
  }
}

}  // namespace

int ProfileFile::ReadText(std::string& text) const {
  const int failure = ReadWholeFile(where_.file, text);
  if (failure != ENOENT || where_.defaults.empty()) return failure;
  text.clear();
  // Defaults that cannot be read count as an empty file: the first write still succeeds.
  if (ReadWholeFile(where_.defaults, text) != 0) text.clear();
  return 0;
}

std::optional<std::string> ProfileFile::ReadValue(const std::string& section,
                                                  const std::string& key) const {
  // A file that cannot be read counts as missing: every read then gives its default.
  std::string text;
  if (ReadText(text) != 0) return std::nullopt;
  return ProfileTextValue(text, section, key);
}

std::string ProfileFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& fallback) const {
  return ReadValue(section, key).value_or(fallback);
}

std::int32_t ProfileFile::ReadInteger(const std::string& section, const std::string& key,
                                      std::int32_t fallback) const {
  const auto value = ReadValue(section, key);
  if (!value) return fallback;
  return ParseProfileInteger(*value).value_or(fallback);
}

bool ProfileFile::ReadBool(const std::string& section, const std::string& key,
                           bool fallback) const {
  const auto value = ReadValue(section, key);
  if (!value) return fallback;
  const auto number = ParseProfileInteger(*value);
  return number ? *number != 0 : fallback;
}

bool ProfileFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value, std::string* error) const {
  std::string reason = ProfileEntryProblem(section, key, value);
  if (reason.empty()) {
    // A file that exists but cannot be read must not be replaced by one holding only this key.
    std::string text;
    const int failure = ReadText(text);
    if (failure == EINVAL)
      reason = "not a regular file";
    else if (failure != 0 && failure != ENOENT)
      reason = std::strerror(failure);
    if (reason.empty() && where_.makeFolder) MakeFolders(FolderOf(where_.file));
    if (reason.empty())
      reason = ReplaceFile(where_.file, ProfileTextWithValue(text, section, key, value));
  }
  if (reason.empty()) return true;
  if (error != nullptr) *error = "Unable to write to " + where_.file + ": " + reason;
  return false;
}

bool ProfileFile::WriteInteger(const std::string& section, const std::string& key,
                               std::int32_t value, std::string* error) const {
  return WriteString(section, key, std::to_string(value), error);
}

bool ProfileFile::WriteBool(const std::string& section, const std::string& key, bool value,
                            std::string* error) const {
  return WriteString(section, key, value ? "1" : "0", error);
}

std::optional<std::int32_t> ParseProfileInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  unsigned base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    i += 1;
  } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return std::nullopt;

  // The magnitude may reach 2^31 only for a negative number.
  const std::uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return std::nullopt;
  }
  const std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(value);
}

}  // namespace platform
