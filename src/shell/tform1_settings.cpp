// LoadSettings and SaveSettings: the settings file to and from the window's controls.
// Positions of lists and states of check boxes are stored as numbers; the port as its name.

#include <QComboBox>
#include <stdexcept>

#include "platform/profile_file.h"
#include "shell/greyable_check_box.h"
#include "shell/port_selection.h"
#include "shell/screen_zoom.h"
#include "shell/settings_keys.h"
#include "shell/tform1.h"

namespace {

// A stored position outside the list leaves nothing selected (and is saved as -1).
void SelectPosition(QComboBox* list, std::int32_t position) {
  list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

// A stored state other than 0, 1 or 2 counts as malformed: the key's default.
void SetState(GreyableCheckBox* box, std::int32_t state, int fallback) {
  if (!box->SetStateNumber(state)) box->SetStateNumber(fallback);
}

std::vector<std::string> Entries(const QComboBox* list) {
  std::vector<std::string> entries;
  entries.reserve(static_cast<std::size_t>(list->count()));
  for (int i = 0; i < list->count(); ++i) entries.push_back(list->itemText(i).toStdString());
  return entries;
}

}  // namespace

void TForm1::LoadSettings() {
  namespace k = settings_keys;
  const platform::ProfileFile file(settings_);
  // Used as they are, also when they put the window off the screen.
  move(x(), ReadSetting(file, k::kTop));
  move(ReadSetting(file, k::kLeft), y());

  const int port =
      FindStoredPort(Entries(cmbPort),
                     file.ReadString(k::kPortName.section, k::kPortName.key, k::kPortNameFallback));
  if (port >= 0) cmbPort->setCurrentIndex(port);

  SelectPosition(cmbBaudrate, ReadSetting(file, k::kBaudRate));
  SetState(chkBaudrateAuto, ReadSetting(file, k::kAutoBaudRate), k::kAutoBaudRate.fallback);
  SelectPosition(cmbParity, ReadSetting(file, k::kParity));
  SelectPosition(cmbDataBits, ReadSetting(file, k::kDataBits));
  SelectPosition(cmbStopBits, ReadSetting(file, k::kStopBits));
  SetState(chkTrayIcon, ReadSetting(file, k::kTrayIcon), k::kTrayIcon.fallback);
  SetState(chkDisplayTypeClear, ReadSetting(file, k::kUseClearDisplay),
           k::kUseClearDisplay.fallback);
  SelectPosition(cmbColors, ReadSetting(file, k::kLastColors));
  SetPhoneScreenZoom(ZoomFromText(file.ReadString(
      k::kPhoneScreenZoom.section, k::kPhoneScreenZoom.key, ZoomText(kDefaultZoom))));
  SetPhoneScreenLineSpeed(ReadSetting(file, k::kPhoneScreenLineSpeed));
}

void TForm1::SaveSettings() {
  namespace k = settings_keys;
  const platform::ProfileFile file(settings_);
  std::string error;
  // The first key that cannot be written ends the save; its error names the file.
  auto write = [&](const SettingsKey& key, std::int32_t value) {
    if (!file.WriteInteger(key.section, key.key, value, &error)) throw std::runtime_error(error);
  };
  write(k::kTop, y());
  write(k::kLeft, x());
  if (!file.WriteBool(k::kFirstStart.section, k::kFirstStart.key, false, &error))
    throw std::runtime_error(error);
  if (!file.WriteString(k::kPortName.section, k::kPortName.key,
                        StoredPortName(cmbPort->currentText().toStdString()), &error))
    throw std::runtime_error(error);
  write(k::kBaudRate, cmbBaudrate->currentIndex());
  write(k::kAutoBaudRate, chkBaudrateAuto->StateNumber());
  write(k::kParity, cmbParity->currentIndex());
  write(k::kDataBits, cmbDataBits->currentIndex());
  write(k::kStopBits, cmbStopBits->currentIndex());
  write(k::kAutoDetect, cmbAutoDetectPorts->StateNumber());
  write(k::kTrayIcon, chkTrayIcon->StateNumber());
  write(k::kLastColors, cmbColors->currentIndex());
  write(k::kUseClearDisplay, chkDisplayTypeClear->StateNumber());
  // Beyond the design's keys, after them: the phone screen window's zoom.
  if (!file.WriteString(k::kPhoneScreenZoom.section, k::kPhoneScreenZoom.key,
                        ZoomText(phoneScreenZoom_), &error))
    throw std::runtime_error(error);
  // Only once it was chosen: a file that never had the key is written as before.
  const bool lineSpeedKept =
      !file.ReadString(k::kPhoneScreenLineSpeed.section, k::kPhoneScreenLineSpeed.key, "").empty();
  if (lineSpeedKept || phoneScreenLineSpeed_ != k::kPhoneScreenLineSpeed.fallback)
    write(k::kPhoneScreenLineSpeed, phoneScreenLineSpeed_);
}
