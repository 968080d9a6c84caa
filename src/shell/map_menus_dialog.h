#pragma once
// The window's "Map menus...": a progress dialog over the core's exploration of the phone's
// menus (explore_run.h) on the setup page's port and speed. Each screen found is a line of its
// label ("12 screens, depth 3, 40 moves to try, 2 min"); "Stop" ends the exploration at its
// next look (the phone is sent back to AT mode), and the atlas is written into the folder
// with what was found either way. What the port and the session say on the way goes nowhere
// but the last failure line: an exploration takes thousands of pictures.
//
// Run blocks its caller as a capture does, handling the window's events in every wait.

#include <QProgressDialog>
#include <string>

#include "explore/explorer.h"
#include "front_end/capture_view.h"
#include "front_end/explore_progress.h"
#include "front_end/messages.h"

struct CaptureRequest;

class MapMenusDialog : public QProgressDialog,
                       public Messages,
                       public CaptureView,
                       public ExploreProgress {
  Q_OBJECT

 public:
  explicit MapMenusDialog(QWidget* parent = nullptr);

  // Explores the phone on `request`'s port and writes the atlas into `folder`. Returns the
  // atlas's index.html, or "" when nothing could be written; Outcome() says how it went.
  std::string Run(const CaptureRequest& request, const ExploreSettings& settings,
                  const std::string& folder);
  bool Running() const { return running_; }
  // One line: how it ended, with the tally, or why it failed.
  const QString& Outcome() const { return outcome_; }

  void ScreenFound(const ExploreStatus& status) override;
  void ShowMessage(const std::string& text) override { last_ = text; }
  void ShowError(const std::string& text) override { last_ = text; }
  void ShowPortError(const std::string& text, const std::string&) override { last_ = text; }
  void Log(const std::string&) override {}
  void ProcessMessages() override;
  bool CancelRequested() override { return cancelRequested_; }
  void SetCancelRequested(bool requested) override { cancelRequested_ = requested; }

 private:
  bool running_ = false;
  bool cancelRequested_ = false;
  std::string last_;
  QString outcome_;
};

// "12 screens, depth 3, 40 moves to try, 2 min" (seconds under a minute).
std::string ExploreStatusLine(const ExploreStatus& status);
