/*
 * Explores the phone's menus on the caller's thread behind a progress dialog, then writes the
 * atlas of what was found and returns the path of its index page. Run opens a capture session and
 * lets RunExploration drive it, with this dialog receiving each status and handling window events,
 * so a click on Stop can set cancelRequested_ midway. Screens found before a failure or a stop are
 * still written.
 */
#include "shell/map_menus_dialog.h"

#include <QCoreApplication>
#include <QPushButton>
#include <filesystem>

#include "explore/atlas_files.h"
#include "explore/explore_run.h"
#include "screenshot/capture_session.h"
#include "screenshot/keys_between_downloads.h"

namespace {

// The command line's defaults: keys held and let go in a tenth of a second each, and the
// phone given a fifth of a second to draw the screen they lead to.
constexpr KeyTiming kTiming{1, 1};
constexpr std::uint32_t kSettleMs = 200;

}  // namespace

// Times are cut, not rounded: 59.9 seconds gives "59 s" and 150 seconds gives "2 min".
std::string ExploreStatusLine(const ExploreStatus& status) {
  const std::string time = status.seconds < 60
                               ? std::to_string(static_cast<int>(status.seconds)) + " s"
                               : std::to_string(static_cast<int>(status.seconds / 60)) + " min";
  return std::to_string(status.screens) + " screens, depth " + std::to_string(status.depth) + ", " +
         std::to_string(status.untried) + " moves to try, " + time;
}

MapMenusDialog::MapMenusDialog(QWidget* parent) : QProgressDialog(parent) {
  setObjectName("MapMenusDialog");
  setWindowTitle(QStringLiteral("Map menus"));
  setCancelButtonText(QStringLiteral("Stop"));
  setRange(0, 0);  // how many screens there are is what it finds out
  setMinimumDuration(0);
  // With auto-close or auto-reset on, reaching the maximum at the end of Run would hide or reset
  // the dialog and lose the outcome text.
  setAutoClose(false);
  setAutoReset(false);
  setMinimumWidth(420);
  connect(this, &QProgressDialog::canceled, this, [this] {
    // After a run the same button reads "Close", and a click then must not overwrite the outcome.
    if (running_) {
      cancelRequested_ = true;
      setLabelText(QStringLiteral("Stopping..."));
    }
  });
}

std::string MapMenusDialog::Run(const CaptureRequest& request, const ExploreSettings& settings,
                                const std::string& folder) {
  running_ = true;
  cancelRequested_ = false;
  last_.clear();
  setLabelText(QStringLiteral("Mapping the menus of the phone on ") +
               QString::fromStdString(request.port) + QStringLiteral("..."));
  show();
  // Declared before the session because the request given to the session points to it; locals are
  // destroyed in reverse order, so the keys outlive the session.
  KeysBetweenDownloads keys(kTiming, kSettleMs, *this);
  CaptureRequest withKeys = request;
  withKeys.betweenDownloads = &keys;
  CaptureSession session(withKeys, *this, *this);
  // Stays empty when the session does not open, so the code below writes no files and counts 0
  // screens and 0 moves.
  ExploreRun run;
  std::string failure;
  if (session.Open() != CaptureSession::Opened::kOk) {
    failure = session.FailureText();
  } else {
    Explorer explorer(settings, {});
    run = RunExploration(session, keys, kTiming, kSettleMs, explorer, *this);
    if (run.end == ExploreEnd::kFailed) failure = run.failure.empty() ? last_ : run.failure;
  }
  running_ = false;
  std::string index;
  std::string error;
  if (!run.atlas.screens.empty()) {
    // index is set only once the files are written, so an empty return value means there is no
    // page to open. A write error replaces an earlier failure text.
    if (WriteAtlasFiles(AtlasFiles(run.atlas), folder, &error))
      index = (std::filesystem::path(folder) / "index.html").string();
    else
      failure = error;
  }
  const std::string tally = std::to_string(run.atlas.screens.size()) + " screens, " +
                            std::to_string(run.atlas.moves.size()) + " moves";
  // Failure is tested first: a stopped run whose files could not be written is reported as failed,
  // not as stopped.
  if (!failure.empty())
    outcome_ = QString::fromStdString("The map failed: " + failure + " (" + tally + ")");
  else if (run.end == ExploreEnd::kStopped)
    outcome_ = QString::fromStdString("Stopped: " + tally + "; the phone was left in AT mode");
  else
    outcome_ = QString::fromStdString("Mapped: " + tally);
  setLabelText(outcome_);
  // A range of 0 to 1 with value 1 turns the busy indicator into a full bar, whatever the outcome.
  setRange(0, 1);
  setValue(1);
  setCancelButtonText(QStringLiteral("Close"));
  return index;
}

void MapMenusDialog::ScreenFound(const ExploreStatus& status) {
  setLabelText(QString::fromStdString(ExploreStatusLine(status)));
}

void MapMenusDialog::ProcessMessages() { QCoreApplication::processEvents(); }
