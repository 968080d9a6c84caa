// The start-up sequence (FormCreate) and what hands the setup page's choices to the port.

#include <QComboBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <stdexcept>

#include "bfb/setup_line_settings.h"
#include "platform/profile_file.h"
#include "serial/tat_command.h"
#include "shell/greyable_check_box.h"
#include "shell/settings_keys.h"
#include "shell/tform1.h"
#include "shell/window_front_end.h"

namespace {

// The list's entries replaced by `texts`.
void SetEntries(QComboBox* list, const std::vector<std::string>& texts) {
  list->clear();
  for (const std::string& text : texts) list->addItem(QString::fromStdString(text));
}

// A list's text as a number of the setup page; `fallback` when it is none.
std::int32_t NumberOr(const QComboBox* list, std::int32_t fallback) {
  return SetupPageNumber(list->currentText().toStdString(), fallback);
}

}  // namespace

void TForm1::FormCreate() {
  // Each step runs behind the default error box on its own: an error ends its step, is shown,
  // and the later steps still run, so that the port gets its settings whatever failed before.
  const platform::ProfileFile settings(settings_);

  Guarded([&] {
    const int autoDetect = ReadSetting(settings, settings_keys::kAutoDetect);
    if (!cmbAutoDetectPorts->SetStateNumber(autoDetect))
      cmbAutoDetectPorts->SetStateNumber(settings_keys::kAutoDetect.fallback);
  });
  Guarded([&] {
    if (ReadSettingBool(settings, settings_keys::kAdvancedMode)) {
      cmbParity->setEnabled(true);
      cmbStopBits->setEnabled(true);
      cmbDataBits->setEnabled(true);
    }
  });
  Guarded([&] {
    if (ReadSettingBool(settings, settings_keys::kFirstStart)) {
      Ui().ShowInformation(
          "This is the first start of \nTarnvik.\n\nPlease Setup the COM-Port Settings.");
    }
  });
  Guarded([&] { SetApplicationTitle(QStringLiteral("Tarnvik")); });

  Guarded([&] {
    if (cmbAutoDetectPorts->checkState() == Qt::Checked) {
      std::vector<std::string> detected;
      enumeratePorts_(detected);
      SetEntries(cmbPort, detected);
      portListDetected_ = cmbPort->count() > 0;
      if (cmbPort->count() == 0) {
        cmbAutoDetectPorts->setCheckState(Qt::Unchecked);
        Ui().ShowError(
            "Autodetection of the COM-Ports failed. \nAutodetection now turned off. Reactivate "
            "it\nin the COM Port Setup. \n\nCOM1...COM128 will be shown as possible "
            "\nCOM-Ports. Please select the right one.");
      }
    }
  });
  Guarded([&] {
    // A greyed box counts as not checked.
    if (cmbAutoDetectPorts->checkState() != Qt::Checked) {
      for (int n = 1; n <= 128; ++n) cmbPort->addItem(QStringLiteral("COM%1").arg(n));
    }
  });
  Guarded([&] {
    std::vector<std::string> texts;
    TCommPort::FillBaudRateList(texts);
    SetEntries(cmbBaudrate, texts);
    TCommPort::FillParityList(texts);
    SetEntries(cmbParity, texts);
    TCommPort::FillStopBitsList(texts);
    SetEntries(cmbStopBits, texts);
    TCommPort::FillDataBitsList(texts);
    SetEntries(cmbDataBits, texts);
  });
  Guarded([&] {
    cmbPort->setCurrentIndex(0);
    cmbBaudrate->setCurrentIndex(7);
    cmbParity->setCurrentIndex(0);
    cmbStopBits->setCurrentIndex(0);
    cmbDataBits->setCurrentIndex(4);
  });
  Guarded([&] { LoadSettings(); });
  Guarded([&] { cmdClosePort->setText(QStringLiteral("close: ") + cmbPort->currentText()); });
  Guarded([&] {
    if (chkTrayIcon->checkState() == Qt::Checked) ShowTrayIcon();
  });
  Guarded([&] { SetPortSettingsFromSetupPage(); });
}

void TForm1::ShowTrayIcon() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    throw std::runtime_error("Cannot Create System Shell Notification Icon");
  }
  TrayIcon1->show();
}

void TForm1::SetPortSettingsFromSetupPage() {
  // The start-up set of time-outs: a read returns at once with what is buffered.
  port_.SetPortSettings(cmbPort->currentText().toStdString(), NumberOr(cmbBaudrate, 9600),
                        NumberOr(cmbDataBits, 8), cmbStopBits->currentText().toStdString(),
                        cmbParity->currentText().toStdString(), kStartupTimeouts);
}
