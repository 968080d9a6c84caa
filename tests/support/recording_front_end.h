#pragma once
// RecordingFrontEnd: a front end for tests. It shows nothing and never blocks; it records
// every call in order, answers the setup-page questions from the SetupValues a test sets, and
// calls an optional hook each time the core processes pending events (the place where a test
// clicks "cancel" or closes the window in the middle of a wait).

#include <functional>
#include <string>
#include <vector>

#include "bfb/developer_steps.h"
#include "front_end/front_end.h"
#include "front_end/phone_identity.h"
#include "front_end/setup_values.h"
#include "screenshot/picture.h"

class RecordingFrontEnd : public Messages,
                          public CaptureControls,
                          public CaptureView,
                          public PhoneIdentity,
                          public SetupValues {
 public:
  // All roles played by this one object.
  FrontEnd Roles() { return {*this, *this, *this, this}; }
  // What a developer step found of BFB mode, recorded as the window's label shows it
  // ("SetBfbModeLabel: true").
  developer_steps::BfbModeFound BfbModeLabel();

  // --- What the core asks for besides the setup page; tests set it before the operation.
  bool cancelRequested = false;
  // Called from every ProcessMessages (after it is counted), when set.
  std::function<void()> onProcessMessages;

  // --- What the core did. `events` has every call in order as "<Method>: <argument>"
  // (e.g. "ShowMessage: Error reading DCB", "SetProgressPosition: 3", "ProcessMessages");
  // the lists below repeat the arguments per kind for convenient checks.
  std::vector<std::string> events;
  std::vector<std::string> messages;  // ShowMessage
  std::vector<std::string> errors;    // ShowError
  struct PortError {
    std::string text;
    std::string advice;
  };
  std::vector<PortError> portErrors;  // ShowPortError
  std::vector<std::string> logLines;  // Log, emptied by ClearLog like the log box
  int clearLogCalls = 0;
  int processMessagesCalls = 0;
  std::vector<int> progressPositions;  // SetProgressPosition
  int progressMaximum = 0;
  bool progressVisible = false;
  bool cancelVisible = false;
  bool linkActive = false;  // ShowLinkActive sets it, LinkClosed clears it
  int linkClosedCalls = 0;
  std::string modelCaption;
  std::string versionCaption;
  int bfbModeOnlineCalls = 0;
  int bfbModeOfflineCalls = 0;
  int picturesPainted = 0;
  Picture lastPicture;  // a copy of the picture at its last repaint
  // Every message of any kind (ShowMessage, ShowError, ShowPortError
  // texts) in the order they were shown.
  std::vector<std::string> AllMessages() const;
  // True when some recorded event equals `event` exactly.
  bool HasEvent(const std::string& event) const;

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void ShowPortError(const std::string& text, const std::string& advice) override;
  void ProcessMessages() override;
  void ShowLinkActive() override;
  void LinkClosed() override;
  void SetModelCaption(const std::string& text) override;
  void SetVersionCaption(const std::string& text) override;
  void ClearLog() override;
  void Log(const std::string& line) override;
  void SetCancelVisible(bool visible) override;
  void SetProgressVisible(bool visible) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void PicturePainted(const Picture& picture) override;
  bool CancelRequested() override { return cancelRequested; }
  void SetCancelRequested(bool requested) override;

 private:
  std::vector<std::string> allMessages_;
};
