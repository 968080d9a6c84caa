/*
 * Chooses where a program's INI file lives by looking at the file system: beside the executable or
 * in the user's configuration folder. It creates nothing and remembers nothing, so the answer can
 * change once a file appears.
 */
#include "platform/settings_location.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

// Creating a file needs search permission on the folder as well as write permission.
bool IsWritableFolder(const std::string& folder) {
  struct stat st {};
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         access(folder.c_str(), W_OK | X_OK) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// lstat does not follow links, so a dangling symbolic link counts as existing.
bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative path would depend on the working directory, so it is passed over, as is an empty
  // one.
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* pw = getpwuid(getuid());
    home = pw != nullptr ? pw->pw_dir : nullptr;
  }
  return std::string(home != nullptr ? home : "") + "/.config";
}

}  // namespace

SettingsLocation SettingsLocationFor(const std::string& executablePath) {
  const std::size_t slash = executablePath.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = executablePath.rfind('.');
  // A dot counts only within the file name: in "/opt/app.d/prog" the dot at 8 lies before
  // nameStart 11, so the name becomes "prog.INI".
  const std::size_t stemEnd =
      (dot != std::string::npos && dot >= nameStart) ? dot : executablePath.size();
  const std::string fileName = executablePath.substr(nameStart, stemEnd - nameStart) + ".INI";
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : executablePath.substr(0, slash);

  std::string defaults =
      std::filesystem::path(folder + "/" + kInstalledDefaultsFromProgram).lexically_normal();
  if (!IsRegularFile(defaults)) defaults.clear();

  const std::string beside = executablePath.substr(0, stemEnd) + ".INI";
  // An existing file beside the program wins even when defaults are installed; a new one is placed
  // there only without defaults and in a writable folder.
  if (Exists(beside) || (defaults.empty() && IsWritableFolder(folder))) return {beside, defaults};
  return {ConfigHome() + "/tarnvik/" + fileName, defaults, true};
}

SettingsLocation WindowSettingsLocationFor(const std::string& executablePath) {
  const std::size_t slash = executablePath.rfind('/');
  // Keeps the slash so the name can be appended directly.
  const std::string folder = slash == std::string::npos ? "" : executablePath.substr(0, slash + 1);
  return SettingsLocationFor(folder + kWindowProgramName);
}

}  // namespace platform
