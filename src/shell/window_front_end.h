#pragma once
// The window's side of the core's front end: modal message boxes, event pumping, the setup
// page's values, the connection and identification panels, the capture page's log, progress
// bar and picture, and the cancel flag. Every call runs on the window's thread.

#include <QString>
#include <chrono>
#include <set>
#include <string>
#include <utility>

#include "front_end/front_end.h"
#include "front_end/phone_identity.h"

class TForm1;

// One object plays every role; the setup page is read from the widgets at each call.
//
// One box per failure: while a user action runs (Action), a box is not shown again when its
// text was shown already in that action, nor when it is the port's message for a failure of
// the same port whose box was shown: the device that could not be opened (every later
// exchange fails for want of it) or the device that went away. Another port's failure gets its
// box. A click handled inside a running action (a capture waits) is an action of its own for
// texts: what answers the user's click is shown every time; the port failures stay folded
// across both. The command line prints each message once anyway.
//
// A download repaints the picture and moves the progress bar after every block, hundreds of
// times a second; the window shows both at most every kRepaintInterval and at the download's
// end (when its progress bar is hidden): each repaint of the picture, enlarged in the phone
// screen window, cost the line time that the next request waited for.
//
// Texts from the phone (model, version, and the title made of them) are 8-bit byte strings
// and are shown as Latin-1; every other text is UTF-8 (device names, file names).
class WindowFrontEnd : public Messages,
                       public SetupPage,
                       public CaptureControls,
                       public CaptureView,
                       public PhoneIdentity {
 public:
  explicit WindowFrontEnd(TForm1& form) : form_(form) {}

  FrontEnd Roles() { return {*this, *this, *this, this}; }

  // One user action, from construction to destruction. Actions inside a running one (a click
  // handled while a capture waits) fold their own texts and share the port failures.
  class Action {
   public:
    explicit Action(WindowFrontEnd& ui);
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

   private:
    WindowFrontEnd& ui_;
    std::set<QString> outerTexts_;
  };

  // Plain message: the application title as caption. Information and error messages carry the
  // captions "Information" and "Error". The port error puts the advice below the text.
  void ShowMessage(const std::string& text) override;
  void ShowInformation(const std::string& text);
  void ShowError(const std::string& text) override;
  void ShowPortError(const std::string& text, const std::string& advice) override;

  void ProcessMessages() override;

  std::string BaudRateText() const override;
  std::string DataBitsText() const override;
  std::string StopBitsText() const override;
  std::string ParityText() const override;
  bool AutoBaudRate() const override;
  bool UseClearDisplay() const override;
  int ColorDepthIndex() const override;
  std::string SettingsFilePath() const override;
  std::string SettingsDefaultsPath() const override;

  void ShowLinkActive() override;
  // The core closed the port: what a click on the close-port button does follows.
  void LinkClosed() override { ClickClosePort(); }
  // Clicks the close-port button (hide it, red "connection not active", close the port, "---"
  // in both identification labels).
  void ClickClosePort();
  void SetModelCaption(const std::string& text) override;
  void SetVersionCaption(const std::string& text) override;
  // Application title (task-bar text) and tray-icon hint together.
  void SetApplicationTitle(const std::string& text);
  // The developer label: true "BFB Mode Online" green, false "BFB Mode Offline" red.
  void SetBfbModeLabel(bool online);

  void ClearLog() override;
  void Log(const std::string& line) override;
  void SetCancelVisible(bool visible) override;
  void SetProgressVisible(bool visible) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void PicturePainted(const Picture& picture) override;

  // No one is there to click a box any more (the window closes on a quit signal): every later
  // message goes to standard error as "tarnvik: <text>" instead of waiting in a box.
  void EndBoxes() { boxesEnded_ = true; }

  static constexpr std::chrono::milliseconds kRepaintInterval{100};

  bool CancelRequested() override { return cancelRequested_; }
  void SetCancelRequested(bool requested) override { cancelRequested_ = requested; }

 private:
  // False when the box is one more of the same failure in this action; else notes it.
  bool FirstOfItsFailure(const QString& text, bool fromPort);
  // Shows the picture and the progress that wait for the next repaint.
  void ShowPending();
  // After EndBoxes: writes the message to standard error and returns true.
  bool WrittenInsteadOfBox(const std::string& text, const std::string& detail = {}) const;

  TForm1& form_;
  bool cancelRequested_ = false;
  bool boxesEnded_ = false;
  const Picture* pendingPicture_ = nullptr;
  int pendingPosition_ = -1;
  std::chrono::steady_clock::time_point lastRepaint_;
  int actionDepth_ = 0;
  std::set<QString> shownTexts_;
  // The port's name and the failure.
  std::set<std::pair<std::string, int>> shownPortFailures_;
  std::string failedOpenPort_;  // the port of the last open failure
};
