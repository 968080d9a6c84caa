/*
 * Derives the folder's path afresh on each call and checks or creates the parent before the ports
 * folder, since whoever can write to the parent could swap what lies inside it.
 */
#include "platform/port_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::string BaseFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative value is ignored: it would name a different folder for each working directory.
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/tarnvik";
  return "/tmp/tarnvik-" + std::to_string(getuid());
}

bool MakePrivateFolder(const std::string& path, std::string* error) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  // EEXIST also comes for a file, a link or another user's folder, so this check follows either
  // outcome of mkdir.
  if (!IsPrivateFolder(path)) {
    if (error) *error = path + " is not a private folder of this user";
    return false;
  }
  return true;
}

}  // namespace

bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string AnnouncedPortsFolder() { return BaseFolder() + "/ports"; }

bool AnnouncedPortsFolderIsTrusted() {
  return IsPrivateFolder(BaseFolder()) && IsPrivateFolder(AnnouncedPortsFolder());
}

bool EnsureAnnouncedPortsFolder(std::string* error) {
  return MakePrivateFolder(BaseFolder(), error) && MakePrivateFolder(AnnouncedPortsFolder(), error);
}

}  // namespace platform
