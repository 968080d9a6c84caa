#pragma once
// The command line's side of the core's front end. What the window shows in boxes and in its
// log goes to standard error as it happens: log lines as they are, messages as
// "<caption>: <text>" (the port box with its advice below), and, when standard error is a
// terminal, a progress bar for the download. A message is printed the first time only: the
// window would show a missing port's box at every one of a dozen exchanges, which on a
// terminal buries the log lines. The setup page's values are the session's (CaptureRequest).
// The cancel request is raised by Ctrl-C, SIGTERM and SIGHUP (see InterruptSignal) as well as by
// the core itself, and by standard error found closed (EPIPE): nobody reads the log any more, so
// the run ends the way a signal ends it. Quiet: only the messages and Warn's lines are printed, no
// log lines, no progress bar.

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "front_end/capture_view.h"
#include "front_end/messages.h"
#include "front_end/phone_identity.h"

class InterruptSignal;
class ProgressBar;

class CliFrontEnd : public Messages, public CaptureView, public PhoneIdentity {
 public:
  // `interrupt` may be null (no Ctrl-C handling). A progress bar is drawn on `errors` when
  // `progressBar` is set.
  CliFrontEnd(std::FILE* errors, const InterruptSignal* interrupt, bool progressBar,
              bool quiet = false);
  ~CliFrontEnd() override;

  // True once Ctrl-C has been pressed (or another signal that ends the run arrived).
  bool Interrupted() const;
  // The signal that ended the run, 0 for none.
  int InterruptingSignal() const;
  // The last captions the core set ("---" before any).
  const std::string& ModelCaption() const { return model_; }
  const std::string& VersionCaption() const { return version_; }
  // A line of the command's own, printed like a log line (after the bar is cleared).
  void Say(const std::string& line);
  // A warning or the reason of a failure: printed even when quiet.
  void Warn(const std::string& line);
  // A signal that came before anything was sent to the phone: says so and gives the exit
  // status; 0 when no signal came.
  int EndIfInterruptedBeforeSending();

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void ShowPortError(const std::string& text, const std::string& advice) override;
  void SetModelCaption(const std::string& text) override { model_ = text; }
  void SetVersionCaption(const std::string& text) override { version_ = text; }
  void Log(const std::string& line) override;
  // No events of its own: the signals reach the run through CancelRequested.
  void ProcessMessages() override {}
  void SetProgressVisible(bool visible) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  // A cancel set by the core, or Ctrl-C. Clearing the request does not undo a Ctrl-C: the
  // user asked for the whole command to stop.
  bool CancelRequested() override { return cancelRequested_ || Interrupted(); }
  void SetCancelRequested(bool requested) override { cancelRequested_ = requested; }

 private:
  void Print(const std::string& text);
  void PrintMessage(const std::string& caption, const std::string& text,
                    const std::string& advice = {});

  std::FILE* errors_;
  const InterruptSignal* interrupt_;
  std::unique_ptr<ProgressBar> bar_;
  bool quiet_ = false;
  bool cancelRequested_ = false;
  std::string model_ = "---";
  std::string version_ = "---";
  std::set<std::string> shown_;
};
