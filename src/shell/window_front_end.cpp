/*
 * Carries out on the window's controls what the core asks for: message boxes, captions, log lines,
 * progress and the picture. Messages pass a filter that shows one failure once per user action,
 * and go to stderr instead once boxes have ended. Progress and picture are only noted when they
 * arrive; ProcessMessages draws them at intervals, and logging or switching the progress bar's
 * visibility draws what is left. The setup page's choices are read straight from its controls at
 * each call.
 */
#include "shell/window_front_end.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cstdio>

#include "serial/tat_command.h"
#include "shell/greyable_check_box.h"
#include "shell/message_box.h"
#include "shell/picture_view.h"
#include "shell/tform1.h"
#include "shell/window_look.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }
// A text the phone sent: one character per byte.
QString FromPhone(const std::string& text) {
  // Latin-1 gives every byte a character, so bytes above 127 survive where UTF-8 decoding could
  // reject them.
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The messages the port shows for a failed exchange (its open failure has a box of its own).
bool IsPortMessage(const std::string& text) {
  // Each message is rebuilt without error details or port name and compared whole, so only an
  // exact match counts.
  for (const auto operation : {PortError::Operation::kLineSettings, PortError::Operation::kTimeouts,
                               PortError::Operation::kWrite, PortError::Operation::kRead}) {
    if (PortErrorText({operation, {}}, {}) == text) return true;
  }
  return false;
}

// The failures one box stands for, whatever operation met them next.
enum PortFailure { kNone, kNoDevice, kDeviceGone };

// Sorts the port's last error into a failure that can silence later boxes; kNone leaves only the
// text itself to be compared.
PortFailure FailureOf(const TCommPort& port) {
  const PortError& last = port.LastError();
  // An exchange that finds no device keeps the open's failure (TCommPort::LastError).
  if (last.operation == PortError::Operation::kOpen && !port.IsOpen()) return kNoDevice;
  if (last.error.kind == platform::SerialErrorKind::kDisconnected) return kDeviceGone;
  return kNone;
}

}  // namespace

// Opens a scope in which a repeated message is dropped. The outer action's texts are set aside, so
// a nested action may show the same text again. Port failures are forgotten only at depth 0, so a
// nested action still knows those already shown.
WindowFrontEnd::Action::Action(WindowFrontEnd& ui)
    : ui_(ui), outerTexts_(std::move(ui.shownTexts_)) {
  // A moved-from set has no guaranteed content, so it is emptied explicitly.
  ui_.shownTexts_.clear();
  if (ui_.actionDepth_++ == 0) ui_.shownPortFailures_.clear();
}

WindowFrontEnd::Action::~Action() {
  // The outer texts return, but port failures met in the nested action stay known to the outer
  // one.
  ui_.shownTexts_ = std::move(outerTexts_);
  --ui_.actionDepth_;
}

// Tells whether a message is still to be shown, and records it if so. With no action running
// everything is shown. Example: opening COM3 fails and its box records (COM3, kNoDevice); a write
// that then fails has another text but the same pair, so it gets no box.
bool WindowFrontEnd::FirstOfItsFailure(const QString& text, bool fromPort) {
  if (actionDepth_ == 0) return true;
  const PortFailure failure = fromPort ? FailureOf(form_.Port()) : kNone;
  // Every exchange after a failed open fails for want of that device, whatever port the setup
  // page names by now.
  const std::pair<std::string, int> portFailure{
      failure == kNoDevice ? failedOpenPort_ : form_.Port().PortName(), failure};
  if (shownTexts_.count(text) != 0) return false;
  if (failure != kNone && shownPortFailures_.count(portFailure) != 0) return false;
  shownTexts_.insert(text);
  if (failure != kNone) shownPortFailures_.insert(portFailure);
  return true;
}

// True means the text has been dealt with on stderr and the caller must open no box.
bool WindowFrontEnd::WrittenInsteadOfBox(const std::string& text, const std::string& detail) const {
  if (!boxesEnded_) return false;
  std::fprintf(stderr, "tarnvik: %s%s%s\n", text.c_str(), detail.empty() ? "" : " ",
               detail.c_str());
  return true;
}

void WindowFrontEnd::ShowMessage(const std::string& text) {
  // The repeat check comes first, so repeats are kept out of stderr as well. A hidden window is
  // not used as the box's owner.
  if (!FirstOfItsFailure(Q(text), IsPortMessage(text)) || WrittenInsteadOfBox(text)) return;
  ShowModalMessage(form_.isVisible() ? &form_ : nullptr, QMessageBox::NoIcon,
                   form_.ApplicationTitle(), Q(text));
}

void WindowFrontEnd::ShowInformation(const std::string& text) {
  if (!FirstOfItsFailure(Q(text), false) || WrittenInsteadOfBox(text)) return;
  ShowModalMessage(form_.isVisible() ? &form_ : nullptr, QMessageBox::Information,
                   QStringLiteral("Information"), Q(text));
}

void WindowFrontEnd::ShowError(const std::string& text) {
  if (!FirstOfItsFailure(Q(text), false) || WrittenInsteadOfBox(text)) return;
  ShowModalMessage(form_.isVisible() ? &form_ : nullptr, QMessageBox::Critical,
                   QStringLiteral("Error"), Q(text));
}

void WindowFrontEnd::ShowPortError(const std::string& text, const std::string& advice) {
  // Must be set before the check below, which uses it as the port's name in the failure pair.
  failedOpenPort_ = form_.Port().PortName();
  if (!FirstOfItsFailure(Q(text), true) || WrittenInsteadOfBox(text, advice)) return;
  // The system's box had no owner window.
  ShowModalMessage(nullptr, QMessageBox::Critical, QStringLiteral("COM Port Error"), Q(text),
                   Q(advice));
}

void WindowFrontEnd::ProcessMessages() {
  const auto now = std::chrono::steady_clock::now();
  // Drawing is limited to once per interval, but events are handled on every call, so a click on
  // cancel does not wait for a repaint. Handlers can therefore run in the middle of the caller's
  // work.
  if (now - lastRepaint_ >= kRepaintInterval) {
    lastRepaint_ = now;
    ShowPending();
  }
  QCoreApplication::processEvents();
}

void WindowFrontEnd::ShowPending() {
  // 0 is a real position, so -1 stands for nothing pending.
  if (pendingPosition_ >= 0) form_.ScreenshotProgess->setValue(pendingPosition_);
  pendingPosition_ = -1;
  if (pendingPicture_ != nullptr) form_.ShowPicture(*pendingPicture_);
  // The pointer does not own the picture; dropping it here keeps a later call from reading one
  // that is gone.
  pendingPicture_ = nullptr;
}

std::string WindowFrontEnd::BaudRateText() const { return S(form_.cmbBaudrate->currentText()); }
std::string WindowFrontEnd::DataBitsText() const { return S(form_.cmbDataBits->currentText()); }
std::string WindowFrontEnd::StopBitsText() const { return S(form_.cmbStopBits->currentText()); }
std::string WindowFrontEnd::ParityText() const { return S(form_.cmbParity->currentText()); }
// A greyed box counts as off, here and for the clear display.
bool WindowFrontEnd::AutoBaudRate() const {
  return form_.chkBaudrateAuto->checkState() == Qt::Checked;
}
bool WindowFrontEnd::UseClearDisplay() const {
  return form_.chkDisplayTypeClear->checkState() == Qt::Checked;
}
// -1 when no entry is selected.
int WindowFrontEnd::ColorDepthIndex() const { return form_.cmbColors->currentIndex(); }
std::string WindowFrontEnd::SettingsFilePath() const { return form_.SettingsPath(); }
std::string WindowFrontEnd::SettingsDefaultsPath() const { return form_.Settings().defaults; }

void WindowFrontEnd::ShowLinkActive() {
  form_.cmdClosePort->show();
  SetTextColour(form_.lblLinkActive, kGreen);
  SetAutoSizedText(form_.lblLinkActive, QStringLiteral("connection active"));
}

// Goes through the button, so everything connected to its click runs, even while it is hidden.
void WindowFrontEnd::ClickClosePort() { form_.cmdClosePort->click(); }

void WindowFrontEnd::SetModelCaption(const std::string& text) {
  SetAutoSizedText(form_.lblMobileTyp, FromPhone(text));
}

void WindowFrontEnd::SetVersionCaption(const std::string& text) {
  SetAutoSizedText(form_.lblMobileSWVersion, FromPhone(text));
}

void WindowFrontEnd::SetApplicationTitle(const std::string& text) {
  // "Screenshot <model> v<version>", or "Tarnvik".
  form_.SetApplicationTitle(FromPhone(text));
}

void WindowFrontEnd::SetBfbModeLabel(bool online) {
  SetTextColour(form_.lblBFBmode, online ? kGreen : kRed);
  SetAutoSizedText(form_.lblBFBmode,
                   online ? QStringLiteral("BFB Mode Online") : QStringLiteral("BFB Mode Offline"));
}

void WindowFrontEnd::ClearLog() { form_.txtLog->clear(); }
void WindowFrontEnd::Log(const std::string& line) {
  ShowPending();  // a download that ended early (a silent phone) hid no progress bar
  form_.txtLog->appendPlainText(Q(line));
}
void WindowFrontEnd::SetCancelVisible(bool visible) { form_.cmdCancel->setVisible(visible); }
void WindowFrontEnd::SetProgressVisible(bool visible) {
  ShowPending();  // the download's last block, or what an earlier one left
  form_.ScreenshotProgess->setVisible(visible);
}
void WindowFrontEnd::SetProgressMaximum(int maximum) {
  form_.ScreenshotProgess->setMaximum(maximum);
}
// Only noted: if 10, 11 and 12 arrive between two repaints, the bar goes straight to 12.
void WindowFrontEnd::SetProgressPosition(int position) { pendingPosition_ = position; }

// Shown by the next ProcessMessages that is due, or when the download ends; the picture lives
// until then (the download's).
void WindowFrontEnd::PicturePainted(const Picture& picture) { pendingPicture_ = &picture; }
