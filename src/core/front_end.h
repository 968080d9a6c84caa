#pragma once
// The one seam between the core and whoever drives it: the Qt window, the command line and
// the tests each implement it. The core never reaches for a global; every operation that has
// to show something, wait while the user may act, or read a value of the setup page, asks
// the front end it was given.

#include <string>

class Picture;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // --- Messages; each is modal: the call returns once the user has closed it.
  // The plain message: the application's title as caption, the text, one OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A message dialog with the information icon and one OK button.
  virtual void ShowInformation(const std::string& text) = 0;
  // A message dialog with the error icon and one OK button.
  virtual void ShowError(const std::string& text) = 0;
  // The box for a port that cannot be opened: caption "COM Port Error", error icon, OK.
  // `advice` says what the user can do about the system's reason (may be empty); a front end
  // shows it beside the text, never instead of it.
  virtual void ShowPortError(const std::string& text, const std::string& advice) = 0;

  // --- Waiting: handle pending events of the front end once (clicks, redraws, cancel).
  virtual void ProcessMessages() = 0;

  // --- The setup page, read at the moment an operation needs the value.
  virtual std::string BaudRateText() = 0;  // text of the selected baud rate ("" when none)
  virtual std::string DataBitsText() = 0;  // text of the selected data bits
  virtual std::string StopBitsText() = 0;  // text of the selected stop bits
  virtual std::string ParityText() = 0;    // text of the selected parity
  virtual bool AutoBaudRate() = 0;         // "auto" ticked (a greyed box counts as not ticked)
  virtual bool UseClearDisplay() = 0;      // "Use Clear Display" ticked
  virtual int ColorDepthIndex() = 0;       // selected colour-depth entry, -1 when none
  // Full path of the settings file that the display-type table is read from.
  virtual std::string SettingsFilePath() = 0;
  // The installed defaults read while that file does not exist yet ("" when none).
  virtual std::string SettingsDefaultsPath() { return {}; }

  // --- Connection and identification panels.
  // Active: close button shown, link label green "connection active".
  virtual void ShowLinkActive() = 0;
  // Runs what a click on the close-port button does (hide it, red "connection not active",
  // close the port, "---" in both identification labels).
  virtual void ClickClosePort() = 0;
  virtual void SetModelCaption(const std::string& text) = 0;
  virtual void SetVersionCaption(const std::string& text) = 0;
  // Application title (task-bar text) and tray-icon hint together.
  virtual void SetApplicationTitle(const std::string& text) = 0;
  // The developer label: true "BFB Mode Online" green, false "BFB Mode Offline" red.
  virtual void SetBfbModeLabel(bool online) = 0;

  // --- Capture page.
  virtual void ClearLog() = 0;
  virtual void Log(const std::string& line) = 0;
  virtual void SetCancelVisible(bool visible) = 0;
  virtual void SetProgressVisible(bool visible) = 0;
  virtual void SetProgressMaximum(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  // The picture has been repainted; the front end shows it at its next redraw.
  virtual void PicturePainted(const Picture& picture) = 0;

  // --- The process-wide cancel request of a capture.
  virtual bool CancelRequested() = 0;
  virtual void SetCancelRequested(bool requested) = 0;
};
