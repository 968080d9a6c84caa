#pragma once
// The command line's side of the core's front end. What the window shows in boxes and in its
// log goes to standard error as it happens: log lines as they are, messages as
// "<caption>: <text>" (the port box with its advice below), and, when standard error is a
// terminal, a progress bar for the download. A message is printed the first time only: the
// window would show a missing port's box at every one of a dozen exchanges, which on a
// terminal buries the log lines. The setup page's values are fixed when the
// command starts. Clicking the close button closes the port. The cancel request is raised by
// Ctrl-C (see InterruptSignal) as well as by the core itself.

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "cli/port_setup.h"
#include "core/front_end.h"
#include "screenshot/picture.h"

class InterruptSignal;
class ProgressBar;
class TCommPort;

// What the window's setup and capture pages would hold.
struct CliSetup {
  std::string baudRate = "115200";
  bool autoBaudRate = true;
  bool useClearDisplay = false;
  int colorDepthIndex = 0;  // 0 black and white, 1 256 colours, 2 4096 colours
  std::string settingsFilePath;
  std::string settingsDefaultsPath;  // installed defaults, read while the file does not exist
};

class CliFrontEnd : public FrontEnd {
 public:
  // `port` is closed by ClickClosePort; `interrupt` may be null (no Ctrl-C handling). A
  // progress bar is drawn on `errors` when `progressBar` is set.
  CliFrontEnd(TCommPort& port, CliSetup setup, std::FILE* errors, const InterruptSignal* interrupt,
              bool progressBar);
  ~CliFrontEnd() override;

  // True once Ctrl-C has been pressed.
  bool Interrupted() const;
  // The last captions and title the core set, and the last picture it painted.
  const std::string& ModelCaption() const { return model_; }
  const std::string& VersionCaption() const { return version_; }
  const std::string& LastLogLine() const { return lastLogLine_; }
  // What was shown that may explain a failure, each text's lines joined by blanks; empty when
  // nothing of the kind was shown: the first error box, the first port box (with its advice
  // in brackets), and the first message of any kind while a download ran (after the progress
  // bar was shown).
  const std::string& FirstErrorBox() const { return firstErrorBox_; }
  const std::string& FirstPortBox() const { return firstPortBox_; }
  const std::string& FirstMessageInDownload() const { return firstMessageInDownload_; }
  // A line of the command's own, printed like a log line (after the bar is cleared).
  void Say(const std::string& line);

  void ShowMessage(const std::string& text) override;
  void ShowInformation(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void ShowPortError(const std::string& text, const std::string& advice) override;
  void ProcessMessages() override {}
  std::string BaudRateText() override { return setup_.baudRate; }
  std::string DataBitsText() override { return kDataBitsText; }
  std::string StopBitsText() override { return kStopBitsText; }
  std::string ParityText() override { return kParityText; }
  bool AutoBaudRate() override { return setup_.autoBaudRate; }
  bool UseClearDisplay() override { return setup_.useClearDisplay; }
  int ColorDepthIndex() override { return setup_.colorDepthIndex; }
  std::string SettingsFilePath() override { return setup_.settingsFilePath; }
  std::string SettingsDefaultsPath() override { return setup_.settingsDefaultsPath; }
  void ShowLinkActive() override {}
  void ClickClosePort() override;
  void SetModelCaption(const std::string& text) override { model_ = text; }
  void SetVersionCaption(const std::string& text) override { version_ = text; }
  void SetApplicationTitle(const std::string&) override {}
  void SetBfbModeLabel(bool) override {}
  void ClearLog() override {}
  void Log(const std::string& line) override;
  void SetCancelVisible(bool) override {}
  void SetProgressVisible(bool visible) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void PicturePainted(const Picture&) override {}
  // A cancel set by the core, or Ctrl-C. Clearing the request does not undo a Ctrl-C: the
  // user asked for the whole command to stop.
  bool CancelRequested() override { return cancelRequested_ || Interrupted(); }
  void SetCancelRequested(bool requested) override { cancelRequested_ = requested; }

 private:
  void Print(const std::string& text);
  void PrintMessage(const std::string& caption, const std::string& text,
                    const std::string& advice = {});
  static void Remember(std::string& first, const std::string& text);

  TCommPort& port_;
  CliSetup setup_;
  std::FILE* errors_;
  const InterruptSignal* interrupt_;
  std::unique_ptr<ProgressBar> bar_;
  bool cancelRequested_ = false;
  std::string model_ = "---";
  std::string version_ = "---";
  std::string lastLogLine_;
  std::set<std::string> shown_;
  bool downloading_ = false;
  std::string firstErrorBox_;
  std::string firstPortBox_;
  std::string firstMessageInDownload_;
};
