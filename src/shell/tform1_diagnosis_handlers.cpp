// The phone screen window's "Diagnose the connection...": the core's diagnosis in a dialog of
// its own, on the port and line the setup page names.

#include <QComboBox>
#include <string>

#include "bfb/setup_line_settings.h"
#include "platform/port_registry.h"
#include "screenshot/capture_request.h"
#include "screenshot/color_depth.h"
#include "serial/tat_command.h"
#include "shell/diagnosis_dialog.h"
#include "shell/phone_screen_window.h"
#include "shell/scoped_flag.h"
#include "shell/tform1.h"
#include "shell/window_front_end.h"

void TForm1::DiagnoseConnection() {
  if (diagnosisDialog_ && diagnosisDialog_->Running()) {
    diagnosisDialog_->raise();
    return;
  }
  if (captureRunning_ || LiveViewRunning() || pressingKeys_) {
    phoneScreen_->ShowNote(QStringLiteral("A capture is running: diagnose after it"));
    return;
  }
  // The diagnosis opens the port itself, as a capture of the command line would.
  if (Port().IsOpen()) cmdClosePortClick();
  const CaptureRequest request = SetupPageRequest();

  if (!diagnosisDialog_) {
    diagnosisDialog_ = std::make_unique<DiagnosisDialog>(phoneScreen_.get());
    diagnosisDialog_->setWindowModality(Qt::ApplicationModal);
  }
  diagnosisDialog_->show();
  diagnosisDialog_->raise();
  // Nothing else may use the phone meanwhile: a second "download the screen" is ignored, as
  // during a capture.
  const ScopedFlag running(captureRunning_);
  const platform::PortRegistry ports;
  diagnosisDialog_->Run(request, &ports);
}

CaptureRequest TForm1::SetupPageRequest() {
  const SetupPage& setup = Ui().Roles().setup;
  CaptureRequest request;
  request.port = cmbPort->currentText().toStdString();
  request.baudRate = SetupPageNumber(setup.BaudRateText(), 9600);
  request.dataBits = SetupPageNumber(setup.DataBitsText(), 8);
  request.stopBits = setup.StopBitsText();
  request.parity = setup.ParityText();
  request.autoBaudRate = setup.AutoBaudRate();
  request.colorDepth = SelectedColorDepth(setup);
  request.clearDisplay = setup.UseClearDisplay();
  request.settingsFile = setup.SettingsFilePath();
  request.settingsDefaults = setup.SettingsDefaultsPath();
  return request;
}
