#pragma once
// The window's side of the core's front end: modal message boxes, event pumping, the setup
// page's values, the connection and identification panels, the capture page's log, progress
// bar and picture, and the cancel flag. Every call runs on the window's thread.

#include <QString>
#include <set>

#include "front_end/front_end.h"

class TForm1;

// One object plays every role; the setup page is read from the widgets at each call.
//
// One box per failure: while a user action runs (Action), a box is not shown again when its
// text was shown already in that action, nor when it is the port's message for a failure
// whose box was shown: the device that could not be opened (every later exchange fails for
// want of it) or the device that went away. The command line prints each message once anyway.
//
// Texts from the phone (model, version, and the title made of them) are 8-bit byte strings
// and are shown as Latin-1; every other text is UTF-8 (device names, file names).
class WindowFrontEnd : public Messages,
                       public SetupPage,
                       public ConnectionPanel,
                       public CaptureView {
 public:
  explicit WindowFrontEnd(TForm1& form) : form_(form) {}

  FrontEnd Roles() { return {*this, *this, *this, *this}; }

  // One user action, from construction to destruction. Actions inside a running one (a click
  // handled while a capture waits) belong to it.
  class Action {
   public:
    explicit Action(WindowFrontEnd& ui);
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

   private:
    WindowFrontEnd& ui_;
  };

  // Plain message: the application title as caption. Information and error messages carry the
  // captions "Information" and "Error". The port error puts the advice below the text.
  void ShowMessage(const std::string& text) override;
  void ShowInformation(const std::string& text) override;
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
  void ClickClosePort() override;
  void SetModelCaption(const std::string& text) override;
  void SetVersionCaption(const std::string& text) override;
  void SetApplicationTitle(const std::string& text) override;
  void SetBfbModeLabel(bool online) override;

  void ClearLog() override;
  void Log(const std::string& line) override;
  void SetCancelVisible(bool visible) override;
  void SetProgressVisible(bool visible) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void PicturePainted(const Picture& picture) override;

  bool CancelRequested() override { return cancelRequested_; }
  void SetCancelRequested(bool requested) override { cancelRequested_ = requested; }

 private:
  // False when the box is one more of the same failure in this action; else notes it.
  bool FirstOfItsFailure(const QString& text, bool fromPort);

  TForm1& form_;
  bool cancelRequested_ = false;
  int actionDepth_ = 0;
  std::set<QString> shownTexts_;
  std::set<int> shownPortFailures_;
};
