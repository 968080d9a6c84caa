#pragma once
// Where a program keeps its settings file, and the installed defaults that stand in for it
// until the first save.

#include <string>
#include <utility>

namespace platform {

struct SettingsLocation {
  // Implicit from a bare path: a file with no defaults whose folder must already exist.
  SettingsLocation(std::string settingsFile = {}, std::string defaultsFile = {},
                   bool makeFolder = false)
      : file(std::move(settingsFile)), defaults(std::move(defaultsFile)), makeFolder(makeFolder) {}

  std::string file;      // the settings file itself
  std::string defaults;  // read while `file` does not exist, and the start of its first write;
                         // empty when nothing is installed
  bool makeFolder;       // the first write creates the file's folder (mode 0700) when missing
};

// Where the installed defaults lie, relative to the folder of an installed program.
inline constexpr const char* kInstalledDefaultsFromProgram = "../share/tarnvik/tarnvik.INI";

// The settings of the program at `executablePath`. The file name is the program's with its
// extension (from the last dot of the file name on) replaced by ".INI", or ".INI" appended.
// - Beside the program (a portable install) when a file of that name is there, or when the
//   program's folder is writable and is not an installed layout (no installed defaults at
//   kInstalledDefaultsFromProgram: root running /usr/bin/tarnvik must not write into /usr/bin).
//   A file there that cannot be written is still the one: its save fails and says so.
// - Otherwise the same name under $XDG_CONFIG_HOME/tarnvik/ (an absolute XDG_CONFIG_HOME only),
//   else under ~/.config/tarnvik/; `makeFolder` is set, so the first save creates the folder.
// `defaults` is the installed defaults file when it exists. Looks, never creates anything.
SettingsLocation SettingsLocationFor(const std::string& executablePath);

// The window program's name; its settings file is the one file of the install.
inline constexpr const char* kWindowProgramName = "tarnvik";

// The window program's settings as another program of the same install finds them (the
// command line, at `executablePath`): SettingsLocationFor a program named kWindowProgramName
// in the same folder, so both read one file. Such a program only reads it.
SettingsLocation WindowSettingsLocationFor(const std::string& executablePath);

}  // namespace platform
