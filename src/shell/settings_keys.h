#pragma once
// Every key the window keeps in the settings file, with the default a missing or malformed
// value reads as. The start-up sequence, LoadSettings and SaveSettings all name their keys
// through this table, so a key is spelled once.

#include <cstdint>

#include "platform/profile_file.h"

struct SettingsKey {
  const char* section;
  const char* key;
  std::int32_t fallback;
};

namespace settings_keys {

inline constexpr SettingsKey kTop{"Application", "Top", 100};
inline constexpr SettingsKey kLeft{"Application", "Left", 100};
inline constexpr SettingsKey kFirstStart{"Application", "FirstStart", 1};
inline constexpr SettingsKey kPortName{"COM Port", "COMPortNumber", 0};  // a text, "COM1"
inline constexpr SettingsKey kBaudRate{"COM Port", "BaudRate", 7};
inline constexpr SettingsKey kAutoBaudRate{"COM Port", "AutoBaudRate", 1};
inline constexpr SettingsKey kParity{"COM Port", "Parity", 0};
inline constexpr SettingsKey kDataBits{"COM Port", "DataBits", 4};
inline constexpr SettingsKey kStopBits{"COM Port", "StopBits", 0};
inline constexpr SettingsKey kAutoDetect{"COM Port", "AutoDetect", 1};
inline constexpr SettingsKey kAdvancedMode{"COM Port", "AdvancedMode", 0};
inline constexpr SettingsKey kTrayIcon{"Environment", "TrayIcon", 1};
inline constexpr SettingsKey kLastColors{"Environment", "lastColors", 0};
inline constexpr SettingsKey kUseClearDisplay{"Screenshot", "UseClearDisplay", 0};
// Beyond the design's keys: the phone screen window's zoom, a text ("1" to "8" or "fit").
inline constexpr SettingsKey kPhoneScreenZoom{"Phone Screen", "Zoom", 0};
// The line speed the phone screen window's live view asks for in BFB mode (a baud rate of the
// line speeds' table with a speed frame). Written only once it was ever changed, so a file
// that never had it stays as it was.
inline constexpr SettingsKey kPhoneScreenLineSpeed{"Phone Screen", "LineSpeed", 115200};

// The port's default is a name, not a number.
inline constexpr const char* kPortNameFallback = "COM1";

}  // namespace settings_keys

inline std::int32_t ReadSetting(const platform::ProfileFile& file, const SettingsKey& key) {
  return file.ReadInteger(key.section, key.key, key.fallback);
}

inline bool ReadSettingBool(const platform::ProfileFile& file, const SettingsKey& key) {
  return file.ReadBool(key.section, key.key, key.fallback != 0);
}
