// The phone screen window's "Map menus...": the core's exploration of the phone's menus in a
// progress dialog, on the port and line the setup page names, then the atlas in the browser.

#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <string>

#include "bfb/setup_line_settings.h"
#include "screenshot/capture_request.h"
#include "screenshot/color_depth.h"
#include "shell/map_menus_dialog.h"
#include "shell/phone_screen_window.h"
#include "shell/tform1.h"
#include "shell/window_front_end.h"

void TForm1::MapMenus() {
  if (mapMenusDialog_ && mapMenusDialog_->Running()) {
    mapMenusDialog_->raise();
    return;
  }
  if (captureRunning_ || LiveViewRunning() || pressingKeys_) {
    phoneScreen_->ShowNote(QStringLiteral("A capture is running: map the menus after it"));
    return;
  }
  const QString folder = phoneScreen_->AskAtlasFolder();
  if (folder.isEmpty()) return;
  // The exploration opens the port itself, as the command line's would.
  if (Port().IsOpen()) cmdClosePortClick();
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

  if (!mapMenusDialog_) {
    mapMenusDialog_ = std::make_unique<MapMenusDialog>(phoneScreen_.get());
    mapMenusDialog_->setWindowModality(Qt::ApplicationModal);
  }
  // Nothing else may use the phone meanwhile, as during a capture.
  captureRunning_ = true;
  struct ClearOnExit {
    bool& running;
    ~ClearOnExit() { running = false; }
  } clear{captureRunning_};
  const std::string index =
      mapMenusDialog_->Run(request, ExploreSettings{}, QFile::encodeName(folder).toStdString());
  phoneScreen_->ShowNote(mapMenusDialog_->Outcome());
  if (!index.empty())
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(index.c_str())));
}
