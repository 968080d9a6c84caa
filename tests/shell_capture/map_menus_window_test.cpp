// "Map menus..." in the phone screen window's context menu, beside "Diagnose the
// connection...": a folder asked for, the exploration of the feature phone in a progress
// dialog whose "Stop" ends it, the atlas written of what was found and opened.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <filesystem>
#include <string>

#include "every_turn.h"
#include "explore/atlas_files.h"
#include "phone/virtual_phone.h"
#include "qt_printing.h"
#include "scratch_folder.h"
#include "shell/map_menus_dialog.h"
#include "shell/phone_screen_window.h"
#include "window_fixture.h"

namespace {

// Takes the place of the desktop's own file opener. Qt finds the handler's slot by its name at run
// time, so the class has to be a QObject with Q_OBJECT and a slot, and, being defined in a .cpp,
// needs the .moc include at the end.
class OpenedUrls : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> opened;
 public slots:
  void Open(const QUrl& url) { opened.push_back(url); }
};

TEST(MapMenusWindow, StopEndsTheMapAndTheAtlasOfWhatWasFoundOpens) {
  phone::PhoneOptions options;
  options.featureFirmware = 1;
  options.depth = phone::ColorDepth::kBlackWhite;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  WindowFixture fixture(nullptr, {phone.DevicePath() + ": virtual phone"});
  TForm1& window = fixture.Open();
  window.cmbColors->setCurrentIndex(0);  // black and white, as the phone
  window.ShowPhoneScreen();
  PhoneScreenWindow* screen = window.PhoneScreen();
  ASSERT_NE(screen, nullptr);
  auto* scroller = qobject_cast<QScrollArea*>(screen->centralWidget());
  ASSERT_NE(scroller, nullptr);
  const QList<QAction*> menu = scroller->actions();
  ASSERT_TRUE(menu.contains(screen->MapMenusAction));
  EXPECT_EQ(menu.indexOf(screen->MapMenusAction), menu.indexOf(screen->DiagnoseAction) + 1);
  EXPECT_EQ(screen->MapMenusAction->text(), QStringLiteral("Map menus..."));

  OpenedUrls urls;
  // From here on QDesktopServices::openUrl hands file URLs to urls.Open. The registration is
  // global to the process and holds a pointer to a local object, so it is unset right after the
  // run.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "Open");
  testing_support::ScratchFolder folder;
  const QString atlas = QString::fromStdString(folder / "atlas");
  std::filesystem::create_directories(folder / "atlas");
  // Both actions must exist before MapMenusAction is triggered: they run from the event loops
  // inside that call, and the checks below it expect the exploration to be over.
  const EveryTurn answer([&] {
    QFileDialog* dialog = screen->AtlasDialog();
    if (!dialog || !dialog->isVisible()) return false;
    dialog->selectFile(atlas);
    // QFileDialog::accept is protected; through the QDialog base it can be called, and being
    // virtual it still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
    return true;
  });
  // "Stop" once three screens are found.
  QString labelAtStop;
  // The space in "3 " matters: a label starting with "30 screens" does not match.
  const EveryTurn stop([&] {
    MapMenusDialog* dialog = window.MenuMap();
    if (!dialog || !dialog->Running() || !dialog->labelText().startsWith(QStringLiteral("3 ")))
      return false;
    labelAtStop = dialog->labelText();
    // Takes the first push button found among the dialog's children, which has to be "Stop".
    dialog->findChild<QPushButton*>()->click();
    return true;
  });
  screen->MapMenusAction->trigger();
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

  MapMenusDialog* dialog = window.MenuMap();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->Running());
  EXPECT_TRUE(labelAtStop.startsWith(QStringLiteral("3 screens, depth ")))
      << labelAtStop.toStdString();
  EXPECT_TRUE(dialog->Outcome().startsWith(QStringLiteral("Stopped: ")))
      << dialog->Outcome().toStdString();
  Atlas written;
  std::string error;
  ASSERT_TRUE(ReadAtlas(folder / "atlas", &written, &error)) << error;
  // At least three, not exactly: the label showed 3 at the click, and the count may still grow
  // before the exploration ends. Entries left in untried show that it was cut short.
  EXPECT_GE(written.screens.size(), 3u);
  EXPECT_FALSE(written.untried.empty());
  ASSERT_EQ(urls.opened.size(), 1u);
  EXPECT_EQ(urls.opened[0],
            QUrl::fromLocalFile(QString::fromStdString(folder / "atlas/index.html")));
  EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
  EXPECT_EQ(phone.Faults(), std::vector<std::string>{});
  EXPECT_FALSE(fixture.Port().IsOpen());
}

}  // namespace

#include "map_menus_window_test.moc"
