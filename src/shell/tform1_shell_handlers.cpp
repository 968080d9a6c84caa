// The shell's handlers: the connection panel, a changed line setting, the two check boxes, the
// link label, cancel, and closing and minimising the window.

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

#include "serial/tat_command.h"
#include "shell/diagnosis_dialog.h"
#include "shell/greyable_check_box.h"
#include "shell/map_menus_dialog.h"
#include "shell/phone_screen_window.h"
#include "shell/tform1.h"
#include "shell/window_front_end.h"
#include "shell/window_look.h"

void TForm1::cmdClosePortClick() {
  cmdClosePort->hide();
  SetTextColour(lblLinkActive, kRed);
  SetAutoSizedText(lblLinkActive, QStringLiteral("connection not active"));
  port_.ClosePort();
  SetAutoSizedText(lblMobileTyp, QStringLiteral("---"));
  SetAutoSizedText(lblMobileSWVersion, QStringLiteral("---"));
}

void TForm1::cmbPortChange() {
  SetPortSettingsFromSetupPage();
  // A click in code, also on the hidden button: whatever else listens to it runs too.
  cmdClosePort->click();
  cmdClosePort->setText(QStringLiteral("close: ") + cmbPort->currentText());
}

void TForm1::cmbAutoDetectPortsMouseUp() {
  Ui().ShowInformation("Please restart the Application to proceed this change.");
}

void TForm1::chkBaudrateAutoClick() {
  cmbBaudrate->setEnabled(chkBaudrateAuto->checkState() == Qt::Unchecked);
}

void TForm1::OmbrelLinkMouseEnter(QLabel* sender) {
  QFont font = sender->font();
  font.setBold(true);
  font.setUnderline(true);
  sender->setFont(font);
}

void TForm1::OmbrelLinkMouseLeave(QLabel* sender) {
  QFont font = sender->font();
  font.setBold(true);
  font.setUnderline(false);
  sender->setFont(font);
}

void TForm1::OmbrelLinkClick() {
  // Whether the desktop could open it is not looked at.
  QDesktopServices::openUrl(QUrl(QStringLiteral(TARNVIK_MAKER_URL)));
}

void TForm1::cmdCancelClick() { Ui().SetCancelRequested(true); }

void TForm1::FormClose() {
  Ui().SetCancelRequested(true);
  SaveSettings();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A failed save is shown in the default error box and the window closes anyway: the box has
  // told the user that the settings were not kept, and a window that cannot be closed while its
  // folder stays read-only would be worse.
  Guarded([this] { FormClose(); });
  // A diagnosis that runs stops at its next wait, the phone left in AT mode.
  if (diagnosisDialog_) diagnosisDialog_->reject();
  // So does a map of the menus; its atlas is written with what was found.
  if (mapMenusDialog_ && mapMenusDialog_->Running()) mapMenusDialog_->cancel();
  if (phoneScreen_) phoneScreen_->close();
  event->accept();
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized() && TrayIcon1->isVisible()) {
    // Only the tray icon remains; hide once the minimise itself has been handled.
    QTimer::singleShot(0, this, [this] {
      if (isMinimized()) hide();
    });
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl+C in the log with nothing selected is the window's: the picture goes to the
  // clipboard (with a selection the window's shortcut copies the text too).
  if (watched == txtLog && event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
      !txtLog->textCursor().hasSelection()) {
    event->ignore();
    return true;
  }
  if (watched == OmbrelLink) {
    switch (event->type()) {
      case QEvent::Enter:
        Guarded([this] { OmbrelLinkMouseEnter(OmbrelLink); });
        break;
      case QEvent::Leave:
        Guarded([this] { OmbrelLinkMouseLeave(OmbrelLink); });
        break;
      case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            OmbrelLink->rect().contains(mouse->position().toPoint())) {
          Guarded([this] { OmbrelLinkClick(); });
        }
        break;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}
