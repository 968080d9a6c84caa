/*
 * Keeps a symbolic link to a device, made either at a given path or under the first free announced
 * name. Both ways record device_ and path_ only once the link exists, and Remove, which the
 * destructor also calls, uses that pair to tell whether the link is still its own to delete.
 */
#include "phone/device_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/port_folder.h"

namespace phone {
namespace {

constexpr int kMostAnnouncements = 99;

std::string LinkTarget(const std::string& path) {
  char target[4096];
  // readlink adds no terminator, so the string is built from the returned length; a failure gives
  // an empty string.
  const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
  return n < 0 ? std::string() : std::string(target, static_cast<std::size_t>(n));
}

bool IsSymlink(const std::string& path) {
  // lstat looks at the link itself, so one whose target has gone still counts.
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

DeviceLink::~DeviceLink() { Remove(); }

bool DeviceLink::Make(const std::string& device, const std::string& path, std::string* error) {
  if (IsSymlink(path)) unlink(path.c_str());
  if (symlink(device.c_str(), path.c_str()) != 0) {
    if (error) *error = "cannot make the link " + path + ": " + std::strerror(errno);
    return false;
  }
  device_ = device;
  path_ = path;
  return true;
}

bool DeviceLink::Announce(const std::string& device, std::string* error) {
  if (!platform::EnsureAnnouncedPortsFolder(error)) return false;
  const std::string folder = platform::AnnouncedPortsFolder();
  for (int n = 1; n <= kMostAnnouncements; ++n) {
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) about "literal" + string&&.
    std::string path = folder + "/virtual phone";
    if (n > 1) path.append(" ").append(std::to_string(n));
    std::string lockError;
    if (!lock_.Take(path, &lockError)) {
      if (lockError.empty()) continue;  // a live phone has this name
      if (error) *error = "cannot announce the phone: " + lockError;
      return false;
    }
    if (IsSymlink(path)) unlink(path.c_str());  // its phone is gone
    if (symlink(device.c_str(), path.c_str()) == 0) {
      device_ = device;
      path_ = path;
      return true;
    }
    // Saved before Release, which may change errno. EEXIST means the name is still occupied, so
    // the next number is tried.
    const int reason = errno;
    lock_.Release();
    if (reason != EEXIST) {
      if (error) *error = "cannot announce the phone in " + folder + ": " + std::strerror(reason);
      return false;
    }
  }
  if (error) *error = "too many virtual phones announced in " + folder;
  return false;
}

void DeviceLink::Remove() {
  if (!path_.empty() && LinkTarget(path_) == device_) unlink(path_.c_str());
  // Released only after the unlink, so the name stays held until its link has been dealt with.
  lock_.Release();
  path_.clear();
  device_.clear();
}

}  // namespace phone
