#pragma once
// The window's "Diagnose the connection...": a dialog that runs the core's diagnosis on the
// setup page's port and speed and lists each step as it is found, with its result and its
// text (the problem and what to do), in the words of `tarnvik-cli doctor`; the last row says
// whether a capture should work. What the port and the session say on the way (a port's
// message, a log line) goes to the details box below instead of boxes of its own.
//
// Run blocks its caller as a capture does, handling the window's events in every wait; "Close"
// while it runs asks it to stop (the phone is left in AT mode), and closes the dialog once it
// has. "Save a report..." writes the report of the last run (the file tarnvik-cli doctor
// --report writes, of the steps this dialog ran) to a file the user names.

#include <QDialog>
#include <string>

#include "front_end/capture_view.h"
#include "front_end/messages.h"

struct CaptureRequest;
struct DiagnosisStep;
class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
namespace platform {
class PortRegistry;
}

class DiagnosisDialog : public QDialog, public Messages, public CaptureView {
  Q_OBJECT

 public:
  explicit DiagnosisDialog(QWidget* parent = nullptr);

  // Lists the steps of a diagnosis of `request`'s port (the list emptied first); `ports` may
  // be null. Returns once it has ended.
  void Run(const CaptureRequest& request, const platform::PortRegistry* ports);
  bool Running() const { return running_; }
  // "Close": while the diagnosis runs, asks it to stop and closes once it has.
  void reject() override;

  // The rows as the list shows them: "<step>: <text>", one a row, in order.
  QStringList Lines() const;

  QLabel* Summary = nullptr;     // what runs, then the result
  QTreeWidget* Steps = nullptr;  // columns: step, result ("ok" or "problem"), text
  QPlainTextEdit* Details = nullptr;
  QPushButton* CloseButton = nullptr;
  QPushButton* SaveReportButton = nullptr;  // enabled once a run has ended
  // The file dialog of "Save a report..."; null until it is first asked (for tests).
  QFileDialog* ReportDialog() const { return reportDialog_; }
  // The report of the last run; empty before one ended.
  const std::string& ReportText() const { return report_; }

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void ShowPortError(const std::string& text, const std::string& advice) override;
  void Log(const std::string& line) override;
  void ProcessMessages() override;
  bool CancelRequested() override { return cancelRequested_; }
  void SetCancelRequested(bool requested) override { cancelRequested_ = requested; }

 private:
  void AddStep(const DiagnosisStep& step, const std::string& device);
  void SaveReport();

  bool running_ = false;
  bool cancelRequested_ = false;
  bool closeWhenDone_ = false;
  std::string report_;
  QFileDialog* reportDialog_ = nullptr;
};
