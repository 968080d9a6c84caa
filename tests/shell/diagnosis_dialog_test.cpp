// "Diagnose the connection..." in the phone screen window's context menu: the dialog lists the
// very lines `tarnvik-cli doctor` prints on the same virtual phone, port and speed, and leaves
// the phone in AT mode.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <string>

#include "child_program.h"
#include "every_turn.h"
#include "phone/virtual_phone.h"
#include "private_runtime_folder.h"
#include "qt_printing.h"
#include "scratch_folder.h"
#include "shell/diagnosis_dialog.h"
#include "shell/phone_screen_window.h"
#include "window_fixture.h"

namespace {

// tarnvik-cli doctor's standard output, one entry a line.
QStringList DoctorLines(const std::string& port, const std::string& baud) {
  const testing_support::ScratchFolder folder("tarnvik-doctor");
  const std::string output = (folder.Path() / "out").string();
  testing_support::ChildProgram cli(output, (folder.Path() / "err").string());
  const int status =
      cli.Run({TARNVIK_CLI_PATH, "doctor", "-p", port, "--baud", baud}, std::chrono::seconds(60));
  EXPECT_EQ(status, 0) << cli.Output() << cli.Errors();
  return QString::fromStdString(cli.Output()).split('\n', Qt::SkipEmptyParts);
}

TEST(DiagnosisDialog, ListsTheLinesOfTheCommandLinesDoctor) {
  // Announced, as a cable's port is listed: the system-use step names the phone's process, the
  // same one (this test's) for the dialog and for the command line.
  const testing_support::PrivateRuntimeFolder runtime;
  ASSERT_FALSE(runtime.Path().empty());
  phone::PhoneOptions options;
  options.announce = true;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  WindowFixture fixture(nullptr, {phone.DevicePath() + ": virtual phone"});
  TForm1& window = fixture.Open();
  window.ShowPhoneScreen();
  PhoneScreenWindow* screen = window.PhoneScreen();
  ASSERT_NE(screen, nullptr);

  // Offered by the picture's context menu.
  auto* scroller = qobject_cast<QScrollArea*>(screen->centralWidget());
  ASSERT_NE(scroller, nullptr);
  EXPECT_EQ(scroller->contextMenuPolicy(), Qt::ActionsContextMenu);
  EXPECT_TRUE(scroller->actions().contains(screen->DiagnoseAction));
  EXPECT_EQ(screen->DiagnoseAction->text(), QStringLiteral("Diagnose the connection..."));

  const std::size_t boxesBefore = fixture.Boxes().Boxes().size();  // the start-up's
  screen->DiagnoseAction->trigger();
  DiagnosisDialog* dialog = window.Diagnosis();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->Running());
  EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
  const QStringList shown = dialog->Lines();
  EXPECT_EQ(dialog->Summary->text(), QStringLiteral("result: ok, a capture should work"));

  const QStringList printed =
      DoctorLines(phone.DevicePath(), window.cmbBaudrate->currentText().toStdString());
  EXPECT_EQ(shown, printed);
  // Every step of both: the system's and the phone's.
  EXPECT_TRUE(
      shown.contains(QStringLiteral("display type: ok, 22: 4096 colours (--colors auto "
                                    "takes 4096)")))
      << shown.join('\n').toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("device ") +
                             QString::fromStdString(phone.DevicePath()) +
                             QStringLiteral(": ok, a character device")))
      << shown.join('\n').toStdString();
  // What the port said went to the dialog, in no box of its own.
  EXPECT_EQ(fixture.Boxes().Boxes().size(), boxesBefore);
  dialog->reject();
  EXPECT_FALSE(dialog->isVisible());
}

// "Close" while the steps run: the diagnosis stops at its next look (before the memory reads),
// the phone is sent back to AT mode, no result is claimed, and the dialog closes.
TEST(DiagnosisDialog, CloseWhileItRunsStopsItWithThePhoneInAtMode) {
  phone::VirtualPhone phone;
  ASSERT_TRUE(phone.Start());
  WindowFixture fixture(nullptr, {phone.DevicePath() + ": virtual phone"});
  TForm1& window = fixture.Open();
  window.ShowPhoneScreen();
  // Runs at the first turn the diagnosis gives the window's events, while it waits.
  bool closedWhileRunning = false;
  QTimer::singleShot(0, &window, [&] {
    DiagnosisDialog* dialog = window.Diagnosis();
    if (dialog == nullptr || !dialog->Running()) return;
    closedWhileRunning = true;
    dialog->CloseButton->click();
  });
  window.PhoneScreen()->DiagnoseAction->trigger();
  ASSERT_TRUE(closedWhileRunning);
  DiagnosisDialog* dialog = window.Diagnosis();
  EXPECT_FALSE(dialog->Running());
  EXPECT_FALSE(dialog->isVisible());
  const QStringList shown = dialog->Lines();
  EXPECT_FALSE(shown.isEmpty());
  for (const QString& line : shown) {
    EXPECT_FALSE(line.startsWith(QStringLiteral("memory reads:"))) << line.toStdString();
    EXPECT_FALSE(line.startsWith(QStringLiteral("result:"))) << line.toStdString();
  }
  EXPECT_EQ(dialog->Summary->text(), QStringLiteral("Stopped; the phone was left in AT mode"));
  EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
}

// "Save a report...": after a run, the report of the steps the dialog ran goes to the file the
// user names, the file the command line's doctor --report writes.
TEST(DiagnosisDialog, SavesTheReportOfTheRun) {
  phone::VirtualPhone phone;
  ASSERT_TRUE(phone.Start());
  WindowFixture fixture(nullptr, {phone.DevicePath() + ": virtual phone"});
  TForm1& window = fixture.Open();
  window.ShowPhoneScreen();
  window.PhoneScreen()->DiagnoseAction->trigger();
  DiagnosisDialog* dialog = window.Diagnosis();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->SaveReportButton->isEnabled());

  const testing_support::ScratchFolder folder("tarnvik-report");
  const QString file = QString::fromStdString((folder.Path() / "report.txt").string());
  const EveryTurn answer([dialog, file] {
    QFileDialog* asked = dialog->ReportDialog();
    if (asked == nullptr || !asked->isVisible()) return false;
    asked->selectFile(file);
    static_cast<QDialog*>(asked)->accept();
    return true;
  });
  dialog->SaveReportButton->click();
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const std::string text = saved.readAll().toStdString();
  EXPECT_EQ(text, dialog->ReportText());
  EXPECT_EQ(text.rfind("Tarnvik diagnosis report\n", 0), 0u);
  EXPECT_NE(text.find("\nphone: SL55, 21\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  display type: ok, 22: 4096 colours"), std::string::npos) << text;
  EXPECT_NE(text.find(" TX 57600 02010314\n"), std::string::npos) << "the trace";
  EXPECT_TRUE(dialog->Summary->text().startsWith(QStringLiteral("Report saved: ")));
  dialog->reject();
}

}  // namespace
