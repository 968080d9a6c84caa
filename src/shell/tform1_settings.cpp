// LoadSettings and SaveSettings: the settings file to and from the window's controls.
// Positions of lists and states of check boxes are stored as numbers; the port as its name.

#include <QComboBox>
#include <stdexcept>

#include "platform/profile_file.h"
#include "shell/greyable_check_box.h"
#include "shell/port_selection.h"
#include "shell/screen_zoom.h"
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
  const platform::ProfileFile file(settings_);
  // Used as they are, also when they put the window off the screen.
  move(x(), file.ReadInteger("Application", "Top", 100));
  move(file.ReadInteger("Application", "Left", 100), y());

  const int port =
      FindStoredPort(Entries(cmbPort), file.ReadString("COM Port", "COMPortNumber", "COM1"));
  if (port >= 0) cmbPort->setCurrentIndex(port);

  SelectPosition(cmbBaudrate, file.ReadInteger("COM Port", "BaudRate", 7));
  SetState(chkBaudrateAuto, file.ReadInteger("COM Port", "AutoBaudRate", 1), 1);
  SelectPosition(cmbParity, file.ReadInteger("COM Port", "Parity", 0));
  SelectPosition(cmbDataBits, file.ReadInteger("COM Port", "DataBits", 4));
  SelectPosition(cmbStopBits, file.ReadInteger("COM Port", "StopBits", 0));
  SetState(chkTrayIcon, file.ReadInteger("Environment", "TrayIcon", 1), 1);
  SetState(chkDisplayTypeClear, file.ReadInteger("Screenshot", "UseClearDisplay", 0), 0);
  SelectPosition(cmbColors, file.ReadInteger("Environment", "lastColors", 0));
  SetPhoneScreenZoom(ZoomFromText(file.ReadString("Phone Screen", "Zoom", ZoomText(kDefaultZoom))));
}

void TForm1::SaveSettings() {
  const platform::ProfileFile file(settings_);
  std::string error;
  // The first key that cannot be written ends the save; its error names the file.
  auto check = [&error](bool written) {
    if (!written) throw std::runtime_error(error);
  };
  check(file.WriteInteger("Application", "Top", y(), &error));
  check(file.WriteInteger("Application", "Left", x(), &error));
  check(file.WriteBool("Application", "FirstStart", false, &error));
  check(file.WriteString("COM Port", "COMPortNumber",
                         StoredPortName(cmbPort->currentText().toStdString()), &error));
  check(file.WriteInteger("COM Port", "BaudRate", cmbBaudrate->currentIndex(), &error));
  check(file.WriteInteger("COM Port", "AutoBaudRate", chkBaudrateAuto->StateNumber(), &error));
  check(file.WriteInteger("COM Port", "Parity", cmbParity->currentIndex(), &error));
  check(file.WriteInteger("COM Port", "DataBits", cmbDataBits->currentIndex(), &error));
  check(file.WriteInteger("COM Port", "StopBits", cmbStopBits->currentIndex(), &error));
  check(file.WriteInteger("COM Port", "AutoDetect", cmbAutoDetectPorts->StateNumber(), &error));
  check(file.WriteInteger("Environment", "TrayIcon", chkTrayIcon->StateNumber(), &error));
  check(file.WriteInteger("Environment", "lastColors", cmbColors->currentIndex(), &error));
  check(file.WriteInteger("Screenshot", "UseClearDisplay", chkDisplayTypeClear->StateNumber(),
                          &error));
  // Beyond the design's keys, after them: the phone screen window's zoom.
  check(file.WriteString("Phone Screen", "Zoom", ZoomText(phoneScreenZoom_), &error));
}
