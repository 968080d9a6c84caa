// The phone screen window's "Map menus...": the core's exploration of the phone's menus in a
// progress dialog, on the port and line the setup page names, then the atlas in the browser.

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <string>

#include "screenshot/capture_request.h"
#include "shell/map_menus_dialog.h"
#include "shell/phone_screen_window.h"
#include "shell/scoped_flag.h"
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
  const CaptureRequest request = SetupPageRequest();

  if (!mapMenusDialog_) {
    mapMenusDialog_ = std::make_unique<MapMenusDialog>(phoneScreen_.get());
    mapMenusDialog_->setWindowModality(Qt::ApplicationModal);
  }
  // Nothing else may use the phone meanwhile, as during a capture.
  const ScopedFlag running(captureRunning_);
  const std::string index =
      mapMenusDialog_->Run(request, ExploreSettings{}, QFile::encodeName(folder).toStdString());
  phoneScreen_->ShowNote(mapMenusDialog_->Outcome());
  if (!index.empty())
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(index.c_str())));
}
