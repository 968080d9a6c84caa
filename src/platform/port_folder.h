#pragma once
// The folder in which running virtual phones announce their devices: one symbolic link per
// device, named after the device ("virtual phone", "virtual phone 2", ...), pointing at it.
// $XDG_RUNTIME_DIR/tarnvik/ports/ when that variable is set, else /tmp/tarnvik-<uid>/ports/.

#include <string>

namespace platform {

// The folder's path; it may not exist.
std::string AnnouncedPortsFolder();

// True when the folder can be trusted: it exists, belongs to this user, and neither group nor
// others can write to it (under a shared /tmp someone else could plant links there).
bool AnnouncedPortsFolderIsTrusted();

// True when `path` is a folder (not a link to one) that belongs to this user and that neither
// group nor others can write to.
bool IsPrivateFolder(const std::string& path);

// Creates the folder (and its parent) with mode 0700 when missing. False with `error` set
// when it cannot be made or exists but is not trusted.
bool EnsureAnnouncedPortsFolder(std::string* error);

}  // namespace platform
