// Handlers beyond the window's design: the phone screen window, the picture copied with
// Ctrl+C, and the port list that picks up ports plugged in after start-up.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>

#include "bfb/line_speeds.h"
#include "screenshot/capture_session.h"
#include "shell/message_box.h"
#include "shell/phone_screen_window.h"
#include "shell/picture_view.h"
#include "shell/tform1.h"

// Builds the phone screen window on the first request and afterwards only brings it to the front,
// so its signals are connected once. Requests made in that window go through UserAction to the
// handlers of this form, while zoom and line speed changes are written back to phoneScreenZoom_
// and phoneScreenLineSpeed_. The two setters fill the same fields whether or not the window
// exists, and a value set earlier is handed over when it is built.
void TForm1::ShowPhoneScreen() {
  if (!phoneScreen_) {
    phoneScreen_ = std::make_unique<PhoneScreenWindow>(
        image2Picture_, phoneScreenZoom_, [this](const std::string& error) {
          ShowDefaultErrorBox(phoneScreen_.get(), applicationTitle_, error);
        });
    phoneScreen_->setWindowIcon(windowIcon());
    connect(this, &TForm1::PictureRepainted, phoneScreen_.get(), &PhoneScreenWindow::ShowImage);
    connect(phoneScreen_.get(), &PhoneScreenWindow::ZoomChanged, this,
            [this](int zoom) { phoneScreenZoom_ = zoom; });
    phoneScreen_->SetLineSpeed(phoneScreenLineSpeed_);
    connect(phoneScreen_.get(), &PhoneScreenWindow::LineSpeedChanged, this,
            [this](int baud) { phoneScreenLineSpeed_ = baud; });
    connect(phoneScreen_.get(), &PhoneScreenWindow::LiveRequested, this,
            [this] { UserAction([this] { ToggleLiveView(); }); });
    connect(phoneScreen_.get(), &PhoneScreenWindow::RecordRequested, this,
            [this] { UserAction([this] { ToggleRecording(); }); });
    connect(phoneScreen_.get(), &PhoneScreenWindow::ReturnPhoneRequested, this,
            [this] { UserAction([this] { ReturnPhoneToNormalMode(); }); });
    connect(phoneScreen_.get(), &PhoneScreenWindow::DiagnoseRequested, this,
            [this] { UserAction([this] { DiagnoseConnection(); }); });
    connect(phoneScreen_.get(), &PhoneScreenWindow::MapMenusRequested, this,
            [this] { UserAction([this] { MapMenus(); }); });
    connect(phoneScreen_.get(), &PhoneScreenWindow::KeysTyped, this, [this](const QString& keys) {
      UserAction([this, keys] { PressPhoneKeys(keys.toStdString()); });
    });
    // A closed window shows no live view: it ends.
    connect(phoneScreen_.get(), &PhoneScreenWindow::Closed, this, [this] {
      // This only asks for the end: the session is a local of RunLiveView, which clears
      // liveSession_ itself once its loop has returned.
      if (liveSession_) liveSession_->RequestStop();
    });
    // The connection above reports later repaints only, so the picture already in Image2 is passed
    // on once here.
    phoneScreen_->ShowImage(Image2->Image());
  }
  phoneScreen_->show();
  phoneScreen_->raise();
  phoneScreen_->activateWindow();
}

void TForm1::SetPhoneScreenLineSpeed(int baud) {
  const LineSpeed* const row = LineSpeedFor(baud);
  // A speed without a row, or whose row has an empty speedFrame, is replaced by the setting's
  // fallback, so the field never keeps it.
  phoneScreenLineSpeed_ = row != nullptr && !row->speedFrame.empty()
                              ? baud
                              : settings_keys::kPhoneScreenLineSpeed.fallback;
  if (phoneScreen_) phoneScreen_->SetLineSpeed(phoneScreenLineSpeed_);
}

void TForm1::SetPhoneScreenZoom(int zoom) {
  phoneScreenZoom_ = zoom;
  if (phoneScreen_) phoneScreen_->SetZoom(zoom);
}

void TForm1::CopyPicture() {
  // With no picture yet, the clipboard keeps what it holds.
  if (Image2->Image().isNull()) return;
  QApplication::clipboard()->setImage(Image2->Image());
}

void TForm1::cmbPortDropDown() {
  if (!portListDetected_) return;
  std::vector<std::string> detected;
  enumeratePorts_(detected);
  // A new entry goes after the detected entry before it, so the list keeps the detection's
  // order; inserting keeps the selected entry selected and runs no change handler.
  int insertAt = 0;
  for (const std::string& entry : detected) {
    const QString text = QString::fromStdString(entry);
    const int at = cmbPort->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // With COM1 and COM5 listed and COM1, COM3, COM5 detected, COM1 sets insertAt to 1, COM3 goes
    // in at 1, and COM5 is then found at 2. Entries no longer detected stay in the list.
    if (at >= 0) {
      insertAt = at + 1;
      continue;
    }
    cmbPort->insertItem(insertAt++, text);
  }
}
