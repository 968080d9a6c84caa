#include "shell/diagnosis_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "diagnosis/diagnosis.h"

namespace {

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
  connect(buttons, &QDialogButtonBox::rejected, this, &DiagnosisDialog::reject);
  layout->addWidget(buttons);
  resize(720, 480);
}

void DiagnosisDialog::Run(const CaptureRequest& request, const platform::PortRegistry* ports) {
  Steps->clear();
  Details->clear();
  cancelRequested_ = false;
  closeWhenDone_ = false;
  running_ = true;
  Diagnosis diagnosis(request, *this, *this, ports);
  const std::string device = diagnosis.Device();
  Summary->setText(QStringLiteral("Diagnosing ") + QString::fromStdString(device) +
                   QStringLiteral("..."));
  const DiagnosisResult result =
      diagnosis.Run([&](const DiagnosisStep& step) { AddStep(step, device); });
  running_ = false;
  if (cancelRequested_) {
    Summary->setText(QStringLiteral("Stopped; the phone was left in AT mode"));
  } else {
    const DiagnosisStep closing = ResultStep(result.ready);
    AddStep(closing, device);
    Summary->setText(QString::fromStdString(DiagnosisLine(closing, device)));
  }
  if (closeWhenDone_) QDialog::reject();
}

void DiagnosisDialog::AddStep(const DiagnosisStep& step, const std::string& device) {
  auto* row = new QTreeWidgetItem(Steps);
  row->setText(kStep, QString::fromStdString(ShownStepName(step, device)));
  row->setText(kResult, step.ok ? QStringLiteral("ok") : QStringLiteral("problem"));
  row->setText(kText, QString::fromStdString(step.text));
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
  Details->appendPlainText(QString::fromStdString(advice.empty() ? text : text + "\n" + advice));
}

void DiagnosisDialog::Log(const std::string& line) {
  Details->appendPlainText(QString::fromStdString(line));
}

void DiagnosisDialog::ProcessMessages() { QCoreApplication::processEvents(); }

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
