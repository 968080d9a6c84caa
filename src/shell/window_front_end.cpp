#include "shell/window_front_end.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "shell/greyable_check_box.h"
#include "shell/message_box.h"
#include "shell/picture_view.h"
#include "shell/tform1.h"
#include "shell/window_look.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

void WindowFrontEnd::ShowMessage(const std::string& text) {
  ShowModalMessage(form_.isVisible() ? &form_ : nullptr, QMessageBox::NoIcon,
                   form_.ApplicationTitle(), Q(text));
}

void WindowFrontEnd::ShowInformation(const std::string& text) {
  ShowModalMessage(form_.isVisible() ? &form_ : nullptr, QMessageBox::Information,
                   QStringLiteral("Information"), Q(text));
}

void WindowFrontEnd::ShowError(const std::string& text) {
  ShowModalMessage(form_.isVisible() ? &form_ : nullptr, QMessageBox::Critical,
                   QStringLiteral("Error"), Q(text));
}

void WindowFrontEnd::ShowPortError(const std::string& text, const std::string& advice) {
  // The system's box had no owner window.
  ShowModalMessage(nullptr, QMessageBox::Critical, QStringLiteral("COM Port Error"), Q(text),
                   Q(advice));
}

void WindowFrontEnd::ProcessMessages() { QCoreApplication::processEvents(); }

std::string WindowFrontEnd::BaudRateText() const { return S(form_.cmbBaudrate->currentText()); }
std::string WindowFrontEnd::DataBitsText() const { return S(form_.cmbDataBits->currentText()); }
std::string WindowFrontEnd::StopBitsText() const { return S(form_.cmbStopBits->currentText()); }
std::string WindowFrontEnd::ParityText() const { return S(form_.cmbParity->currentText()); }
bool WindowFrontEnd::AutoBaudRate() const {
  return form_.chkBaudrateAuto->checkState() == Qt::Checked;
}
bool WindowFrontEnd::UseClearDisplay() const {
  return form_.chkDisplayTypeClear->checkState() == Qt::Checked;
}
int WindowFrontEnd::ColorDepthIndex() const { return form_.cmbColors->currentIndex(); }
std::string WindowFrontEnd::SettingsFilePath() const { return form_.SettingsPath(); }
std::string WindowFrontEnd::SettingsDefaultsPath() const { return form_.Settings().defaults; }

void WindowFrontEnd::ShowLinkActive() {
  form_.cmdClosePort->show();
  SetTextColour(form_.lblLinkActive, kGreen);
  SetAutoSizedText(form_.lblLinkActive, QStringLiteral("connection active"));
}

void WindowFrontEnd::ClickClosePort() { form_.cmdClosePort->click(); }

void WindowFrontEnd::SetModelCaption(const std::string& text) {
  SetAutoSizedText(form_.lblMobileTyp, Q(text));
}

void WindowFrontEnd::SetVersionCaption(const std::string& text) {
  SetAutoSizedText(form_.lblMobileSWVersion, Q(text));
}

void WindowFrontEnd::SetApplicationTitle(const std::string& text) {
  form_.SetApplicationTitle(Q(text));
}

void WindowFrontEnd::SetBfbModeLabel(bool online) {
  SetTextColour(form_.lblBFBmode, online ? kGreen : kRed);
  SetAutoSizedText(form_.lblBFBmode,
                   online ? QStringLiteral("BFB Mode Online") : QStringLiteral("BFB Mode Offline"));
}

void WindowFrontEnd::ClearLog() { form_.txtLog->clear(); }
void WindowFrontEnd::Log(const std::string& line) { form_.txtLog->appendPlainText(Q(line)); }
void WindowFrontEnd::SetCancelVisible(bool visible) { form_.cmdCancel->setVisible(visible); }
void WindowFrontEnd::SetProgressVisible(bool visible) {
  form_.ScreenshotProgess->setVisible(visible);
}
void WindowFrontEnd::SetProgressMaximum(int maximum) {
  form_.ScreenshotProgess->setMaximum(maximum);
}
void WindowFrontEnd::SetProgressPosition(int position) {
  form_.ScreenshotProgess->setValue(position);
}

void WindowFrontEnd::PicturePainted(const Picture& picture) { form_.Image2->SetPicture(picture); }
