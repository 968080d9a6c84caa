/*
 * Runs a connection diagnosis on the caller's thread and shows it as it goes. Run hands the dialog
 * itself to the Diagnosis as both message sink and capture view, so found steps become rows
 * through AddStep while port messages and log lines land in Details. ProcessMessages handles
 * window events during the run, which lets reject execute while Run is still on the stack; the two
 * communicate through running_, cancelRequested_ and closeWhenDone_. A run that is not stopped
 * leaves its text in report_, which SaveReport writes to a file.
 */
#include "shell/diagnosis_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "diagnosis/diagnosis.h"
#include "diagnosis/diagnosis_report.h"
#include "recording/part_file.h"

namespace {

// Unscoped so that the values serve directly as column indexes; their order must match the header
// labels set in the constructor.
enum Column { kStep, kResult, kText };

}  // namespace

DiagnosisDialog::DiagnosisDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("DiagnosisDialog");
  setWindowTitle(QStringLiteral("Diagnose the connection"));
  auto* layout = new QVBoxLayout(this);
  Summary = new QLabel(this);
  Summary->setObjectName("DiagnosisSummary");
  Summary->setWordWrap(true);
  layout->addWidget(Summary);
  Steps = new QTreeWidget(this);
  Steps->setObjectName("DiagnosisSteps");
  Steps->setColumnCount(3);
  Steps->setHeaderLabels({QStringLiteral("Step"), QStringLiteral("Result"),
                          QStringLiteral("What was found; what to do")});
  Steps->setRootIsDecorated(false);
  Steps->setWordWrap(true);
  Steps->header()->setStretchLastSection(true);
  layout->addWidget(Steps, 3);
  Details = new QPlainTextEdit(this);
  Details->setObjectName("DiagnosisDetails");
  Details->setReadOnly(true);
  Details->setPlaceholderText(QStringLiteral("What the port said on the way"));
  layout->addWidget(Details, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  CloseButton = buttons->button(QDialogButtonBox::Close);
  // The action role emits neither accepted nor rejected, so a click on this button leaves the
  // dialog open.
  SaveReportButton =
      buttons->addButton(QStringLiteral("Save a report..."), QDialogButtonBox::ActionRole);
  SaveReportButton->setObjectName("DiagnosisSaveReport");
  SaveReportButton->setEnabled(false);
  connect(SaveReportButton, &QPushButton::clicked, this, &DiagnosisDialog::SaveReport);
  // Close has the reject role, so its click reaches the override below, which can put off closing
  // during a run.
  connect(buttons, &QDialogButtonBox::rejected, this, &DiagnosisDialog::reject);
  layout->addWidget(buttons);
  resize(720, 480);
}

void DiagnosisDialog::Run(const CaptureRequest& request, const platform::PortRegistry* ports) {
  Steps->clear();
  Details->clear();
  cancelRequested_ = false;
  closeWhenDone_ = false;
  // Set before the diagnosis starts: from here on reject only records the wish to close, because
  // closing at once would pull the dialog away from under this call.
  running_ = true;
  report_.clear();
  SaveReportButton->setEnabled(false);
  Diagnosis diagnosis(request, *this, *this, ports);
  diagnosis.SetKeepTrace(true);
  const std::string device = diagnosis.Device();
  Summary->setText(QStringLiteral("Diagnosing ") + QString::fromStdString(device) +
                   QStringLiteral("..."));
  const DiagnosisResult result =
      diagnosis.Run([&](const DiagnosisStep& step) { AddStep(step, device); });
  running_ = false;
  // A stop request wins even if the diagnosis had already finished its steps: no closing row is
  // added, report_ stays empty and the save button stays disabled.
  if (cancelRequested_) {
    Summary->setText(QStringLiteral("Stopped; the phone was left in AT mode"));
  } else {
    // The verdict is a step like the others, so the last row and the summary line are both made
    // from it and cannot disagree.
    const DiagnosisStep closing = ResultStep(result.ready);
    AddStep(closing, device);
    Summary->setText(QString::fromStdString(DiagnosisLine(closing, device)));
    report_ = DiagnosisReportText(
        ContentsOf(diagnosis, result, std::string("tarnvik ") + TARNVIK_VERSION),
        ThisUsersPrivacy());
    SaveReportButton->setEnabled(true);
  }
  // Calls the base version to carry out the close that reject postponed.
  if (closeWhenDone_) QDialog::reject();
}

void DiagnosisDialog::SaveReport() {
  // The previous file dialog is kept after use so that it can still be inspected, and goes only
  // when the next one is made; deleting null on the first call is harmless.
  delete reportDialog_;
  reportDialog_ = new QFileDialog(this);
  reportDialog_->setObjectName("DiagnosisReportDialog");
  reportDialog_->setWindowTitle(QStringLiteral("Save a report"));
  reportDialog_->setAcceptMode(QFileDialog::AcceptSave);
  reportDialog_->setNameFilters({QStringLiteral("Text files (*.txt)")});
  // A name typed without an extension gets this one: "phone" is saved as "phone.txt".
  reportDialog_->setDefaultSuffix(QStringLiteral("txt"));
  reportDialog_->selectFile(QStringLiteral("tarnvik-report.txt"));
  if (reportDialog_->exec() != QDialog::Accepted || reportDialog_->selectedFiles().isEmpty())
    return;
  const QString path = reportDialog_->selectedFiles().front();
  std::string error;
  // encodeName gives the path in the encoding the file system expects, which matters for names
  // outside ASCII. On failure report_ is untouched, so the user can try again with another name.
  if (WriteWholeFile(QFile::encodeName(path).toStdString(), report_.data(), report_.size(),
                     &error)) {
    Summary->setText(QStringLiteral("Report saved: ") + path +
                     QStringLiteral("; read it before you send it"));
  } else {
    QMessageBox::critical(this, windowTitle(), QString::fromStdString(error));
  }
}

void DiagnosisDialog::AddStep(const DiagnosisStep& step, const std::string& device) {
  // Passing the tree as parent appends the row at the end and gives the tree ownership, so
  // Steps->clear() in the next run frees it.
  auto* row = new QTreeWidgetItem(Steps);
  row->setText(kStep, QString::fromStdString(ShownStepName(step, device)));
  row->setText(kResult, step.ok ? QStringLiteral("ok") : QStringLiteral("problem"));
  row->setText(kText, QString::fromStdString(step.text));
  // The tooltip repeats the text in full for when the column is too narrow to show it.
  row->setToolTip(kText, row->text(kText));
  Steps->scrollToItem(row);
  Steps->resizeColumnToContents(kStep);
}

QStringList DiagnosisDialog::Lines() const {
  QStringList lines;
  for (int i = 0; i < Steps->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = Steps->topLevelItem(i);
    lines << row->text(kStep) + QStringLiteral(": ") + row->text(kText);
  }
  return lines;
}

void DiagnosisDialog::ShowMessage(const std::string& text) {
  Details->appendPlainText(QString::fromStdString(text));
}

void DiagnosisDialog::ShowError(const std::string& text) {
  Details->appendPlainText(QString::fromStdString(text));
}

void DiagnosisDialog::ShowPortError(const std::string& text, const std::string& advice) {
  // Advice, when there is some, follows on a line of its own; without it no blank line is left
  // behind.
  Details->appendPlainText(QString::fromStdString(advice.empty() ? text : text + "\n" + advice));
}

void DiagnosisDialog::Log(const std::string& line) {
  Details->appendPlainText(QString::fromStdString(line));
}

// A click on Close is delivered from in here, so members may have changed when this returns to the
// running diagnosis.
void DiagnosisDialog::ProcessMessages() { QCoreApplication::processEvents(); }

// Escape and the window frame's close button also arrive here through QDialog. During a run the
// dialog stays visible, and repeated requests merely set the same flags again.
void DiagnosisDialog::reject() {
  if (!running_) {
    QDialog::reject();
    return;
  }
  // The run is inside a wait: it ends at its next look at the request, and closes us then.
  cancelRequested_ = true;
  closeWhenDone_ = true;
  Summary->setText(QStringLiteral("Stopping..."));
}
