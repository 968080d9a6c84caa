// Handlers of the "read" button and the developer buttons: AT identification, BFB mode control
// and the display services. Each is one call into the core, which works through the window's
// front end.

#include <string>

#include "bfb/developer_steps.h"
#include "bfb/line_speeds.h"
#include "bfb/stranded_phone.h"
#include "screenshot/color_depth.h"
#include "serial/phone_info.h"
#include "serial/tat_command.h"
#include "shell/phone_screen_window.h"
#include "shell/scoped_flag.h"
#include "shell/tform1.h"
#include "shell/window_front_end.h"

void TForm1::cmdRereadPhoneInfoClick() {
  // The link is shown active first, and stays so even when the phone does not answer.
  Ui().ShowLinkActive();
  std::string title = RereadPhoneInfo(Port(), Ui());
  // Not both read: a phone that a killed run left in BFB mode answers no AT command. Brought
  // back, it is asked again.
  if (title == kNoPhoneInfoTitle && ReturnStrandedPhone(Port(), Ui().Roles().setup).returned) {
    Ui().Log(kStrandedPhoneLine);
    title = RereadPhoneInfo(Port(), Ui());
  }
  Ui().SetApplicationTitle(title);
}

void TForm1::PressPhoneKeys(const std::string& keys) {
  queuedKeys_.Add(keys);
  if (liveSession_) return;   // the live view presses them between two frames
  if (pressingKeys_) return;  // pressed after the ones being pressed now
  if (captureRunning_) {
    queuedKeys_.Clear();
    phoneScreen_->ShowNote(QStringLiteral("A capture is running: press the keys after it"));
    return;
  }
  const ScopedFlag pressing(pressingKeys_);
  // Keys typed while the phone presses these come back here and wait in the queue: they go in
  // the next AT+CKPD.
  while (queuedKeys_.Wanted()) {
    std::string failure;
    if (!queuedKeys_.Run(Port(), &failure)) {
      queuedKeys_.Clear();
      Ui().Log(failure);
      phoneScreen_->ShowNote(QString::fromStdString(failure));
      if (Port().IsOpen()) cmdClosePortClick();
      return;
    }
  }
  if (Port().IsOpen()) cmdClosePortClick();
  cmdDownloadScreenClick();
}

void TForm1::ReturnPhoneToNormalMode() {
  if (captureRunning_ || LiveViewRunning()) {
    phoneScreen_->ShowNote(QStringLiteral("A capture is running: try again after it"));
    return;
  }
  // A live view at a faster line may have left the phone there: looked for there first.
  const LineSpeed* const speed = LineSpeedFor(phoneScreenLineSpeed_);
  const StrandedSearch search = speed != nullptr && speed->role == LineSpeedRole::kFastLine
                                    ? StrandedSearch::kAfterFastLine
                                    : StrandedSearch::kUsual;
  const StrandedPhone found = ReturnStrandedPhone(Port(), Ui().Roles().setup, search);
  const std::string line = StrandedPhoneReport(found);
  if (found) Ui().Log(kStrandedPhoneLine);
  Ui().Log(line);
  if (phoneScreen_) phoneScreen_->ShowNote(QString::fromStdString(line));
  // As after a capture: the port is given back.
  if (Port().IsOpen()) cmdClosePortClick();
}

void TForm1::cmdStartBFBClick() {
  developer_steps::StartBfbMode(Port(), Ui().Roles(),
                                [this](bool online) { Ui().SetBfbModeLabel(online); });
}

void TForm1::cmdQuitBFBClick() {
  developer_steps::QuitBfbMode(Port());
  Ui().SetBfbModeLabel(false);
}

void TForm1::Button7Click() { developer_steps::ShowPingResult(Port(), Ui().Roles()); }

void TForm1::Button8Click() { developer_steps::ShowBfbOpenState(Port(), Ui().Roles()); }

void TForm1::Button3Click() { developer_steps::ForceHighSpeed(Port(), Ui().Roles()); }

void TForm1::Button9Click() {
  developer_steps::ShowDisplayType(Port(), Ui().Roles(), DeveloperDisplayTypeText);
}

void TForm1::cmdGetDispBufferAddressClick() {
  developer_steps::ShowDisplayBufferAddress(Port(), Ui().Roles());
}

void TForm1::Button1Click() { developer_steps::ShowRedirectDisplayReply(Port(), Ui().Roles()); }

void TForm1::Button2Click() { developer_steps::ShowRestoreDisplayReply(Port(), Ui().Roles()); }
