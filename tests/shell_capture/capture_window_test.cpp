// The capture as a user runs it in the main window: a new user (no settings file) with the
// virtual phone as the only port, one click on "download the screen", then "Save Bitmap".

#include "capture_window_test.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "bfb/hex_frame.h"
#include "phone/virtual_phone.h"
#include "private_runtime_folder.h"
#include "screenshot/bmp_file.h"
#include "screenshot/pixel_format.h"
#include "serial/tat_command.h"
#include "shell/phone_screen_window.h"
#include "shell/picture_image.h"
#include "shell/picture_view.h"
#include "shell/zoomed_picture_view.h"
#include "window_fixture.h"

Q_DECLARE_METATYPE(phone::ColorDepth)

namespace {

const QStringList kCompleteLog = {"Try #0",
                                  "Mobile in BFB mode now.",
                                  "Open BFB Patch installed.",
                                  "highspeed mode.",
                                  "display typ: unknown",
                                  "display buffer address: 0x0A1B2C",
                                  "downloading screen, please wait... ",
                                  "BFB mode closed",
                                  "Baudrate restored."};

QStringList LogLines(TForm1& window) { return window.txtLog->toPlainText().split('\n'); }

// The picture a full decode of the phone's display buffer gives for a dump of `dumpSize`.
Picture PhonesPicture(const phone::VirtualPhone& phone, std::size_t dumpSize) {
  const std::vector<std::uint8_t> buffer = phone.DisplayBuffer();
  const std::string_view bytes(reinterpret_cast<const char*>(buffer.data()),
                               std::min(dumpSize, buffer.size()));
  Picture picture;
  PaintDumpText(*PixelFormatForDumpSize(dumpSize), BytesToHex(bytes), picture, false);
  return picture;
}

bool ViewShows(const PictureView& view, const Picture& picture) {
  const QImage& image = view.Image();
  if (image.width() != picture.Width() || image.height() != picture.Height()) return false;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const Rgb p = picture.Pixel(x, y);
      if (image.pixel(x, y) != qRgb(p.r, p.g, p.b)) return false;
    }
  return true;
}

// Runs `action` on every turn of the event loop (the capture's pumps included) until it
// returns true.
class EveryTurn {
 public:
  explicit EveryTurn(std::function<bool()> action) : action_(std::move(action)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (action_()) timer_.stop();
    });
    timer_.start();
  }

 private:
  std::function<bool()> action_;
  QTimer timer_;
};

// "Save Bitmap" from the picture's menu, answering the save dialog with `path`.
void SaveThroughDialog(TForm1& window, const QString& path) {
  EveryTurn answer([&] {
    if (!window.SavePictureDialog1->isVisible()) return false;
    window.SavePictureDialog1->selectFile(path);
    // As the dialog's Save button does; QDialog::accept is the public face of it.
    static_cast<QDialog*>(window.SavePictureDialog1)->accept();
    return true;
  });
  window.SaveBitmap1->trigger();
}

std::string PortEntry(const phone::VirtualPhone& phone) {
  return phone.DevicePath() + ": virtual phone";
}

// `image` is `picture` with each pixel a `factor` x `factor` square.
bool ShowsEnlarged(const QImage& image, const Picture& picture, int factor) {
  if (image.width() != picture.Width() * factor || image.height() != picture.Height() * factor)
    return false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgb p = picture.Pixel(x / factor, y / factor);
      if (image.pixel(x, y) != qRgb(p.r, p.g, p.b)) return false;
    }
  return true;
}

// Answers the next run of `dialog` (made on first use) with `path`; notes the folder it
// opened in.
class DialogAnswer {
 public:
  DialogAnswer(std::function<QFileDialog*()> dialog, const QString& path)
      : answer_([this, dialog, path] {
          QFileDialog* shown = dialog();
          if (shown == nullptr || !shown->isVisible()) return false;
          openedIn_ = shown->directory().absolutePath();
          shown->selectFile(path);
          static_cast<QDialog*>(shown)->accept();
          return true;
        }) {}
  const QString& OpenedIn() const { return openedIn_; }

 private:
  QString openedIn_;
  EveryTurn answer_;
};

// One window on one phone, its picture captured.
struct CapturedWindow {
  explicit CapturedWindow(phone::ColorDepth depth, int colorIndex) {
    phone::PhoneOptions options;
    options.depth = depth;
    phone = std::make_unique<phone::VirtualPhone>(options);
    started = phone->Start();
    fixture = std::make_unique<WindowFixture>(nullptr, std::vector{PortEntry(*phone)});
    window = &fixture->Open();
    window->show();
    window->cmbColors->setCurrentIndex(colorIndex);
  }
  void Capture() { QTest::mouseClick(window->cmdDownloadScreen, Qt::LeftButton); }
  QString PathFor(const char* name) const {
    return QString::fromStdString(fixture->Folder() + "/" + name);
  }

  std::unique_ptr<phone::VirtualPhone> phone;
  bool started = false;
  std::unique_ptr<WindowFixture> fixture;
  TForm1* window = nullptr;
};

}  // namespace

void CaptureWindowTest::CaptureShowsAndSavesThePicture_data() {
  QTest::addColumn<phone::ColorDepth>("depth");
  QTest::addColumn<int>("colorIndex");
  QTest::addColumn<int>("dumpSize");
  QTest::newRow("black and white") << phone::ColorDepth::kBlackWhite << 0 << 1040;
  QTest::newRow("256 colours") << phone::ColorDepth::k256 << 1 << 8080;
  QTest::newRow("4096 colours") << phone::ColorDepth::k4096 << 2 << 16160;
}

void CaptureWindowTest::CaptureShowsAndSavesThePicture() {
  QFETCH(phone::ColorDepth, depth);
  QFETCH(int, colorIndex);
  QFETCH(int, dumpSize);
  phone::PhoneOptions options;
  options.depth = depth;
  phone::VirtualPhone phone(options);
  std::string error;
  QVERIFY2(phone.Start(&error), error.c_str());
  WindowFixture fixture(nullptr, {PortEntry(phone)});
  TForm1& window = fixture.Open();
  window.show();
  fixture.Boxes().Clear();
  window.cmbColors->setCurrentIndex(colorIndex);

  QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);

  QCOMPARE(LogLines(window), kCompleteLog);
  const Picture expected = PhonesPicture(phone, static_cast<std::size_t>(dumpSize));
  QVERIFY(window.Image2Picture() == expected);
  QVERIFY(ViewShows(*window.Image2, expected));
  QVERIFY(window.cmdCancel->isHidden());
  QVERIFY(window.ScreenshotProgess->isHidden());
  QVERIFY(window.cmdClosePort->isHidden());
  QCOMPARE(window.lblLinkActive->text(), QStringLiteral("connection not active"));
  QVERIFY(!fixture.Port().IsOpen());
  QCOMPARE(fixture.Boxes().Boxes().size(), std::size_t{1});
  QCOMPARE(fixture.Boxes().Boxes()[0].text,
           QStringLiteral("Unknown Display Typ: 22 add this value to INI File")
               .replace("22", colorIndex == 0   ? "12"
                              : colorIndex == 1 ? "21"
                                                : "22"));

  // Saved without an extension typed: the dialog adds ".bmp".
  SaveThroughDialog(window, QString::fromStdString(fixture.Folder() + "/shot"));
  std::string readError;
  const auto saved = ReadBmpFile(fixture.Folder() + "/shot.bmp", &readError);
  QVERIFY2(saved.has_value(), readError.c_str());
  QVERIFY(*saved == expected);
}

void CaptureWindowTest::SecondClickDuringCaptureIsIgnored() {
  phone::PhoneOptions options;
  options.depth = phone::ColorDepth::kBlackWhite;
  phone::VirtualPhone phone(options);
  QVERIFY(phone.Start());
  WindowFixture fixture(nullptr, {PortEntry(phone)});
  TForm1& window = fixture.Open();
  window.show();
  window.cmbColors->setCurrentIndex(0);

  bool clickedAgain = false;
  EveryTurn clickAgain([&] {
    if (!window.ScreenshotProgess->isVisible()) return false;
    QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);
    clickedAgain = true;
    return true;
  });
  QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);

  QVERIFY(clickedAgain);
  QCOMPARE(LogLines(window), kCompleteLog);
  QCOMPARE(phone.MemoryReads(), 1u + 34u);  // the open check and one download
  QVERIFY(window.Image2Picture() == PhonesPicture(phone, 1040));
}

void CaptureWindowTest::ClosingTheWindowDuringCapture() {
  phone::VirtualPhone phone;  // 4096 colours
  QVERIFY(phone.Start());
  WindowFixture fixture(nullptr, {PortEntry(phone)});
  TForm1& window = fixture.Open();
  window.show();
  window.cmbColors->setCurrentIndex(2);

  EveryTurn closeWindow([&] {
    if (!window.ScreenshotProgess->isVisible() || window.ScreenshotProgess->value() < 3100)
      return false;
    window.close();
    return true;
  });
  QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);

  // The close stopped the download; the phone was sent back and the port closed.
  QVERIFY(!window.isVisible());
  QVERIFY(phone.MemoryReads() < 1u + 522u);
  const QStringList log = LogLines(window);
  QCOMPARE(log.mid(log.size() - 3), (QStringList{"downloading screen, please wait... ",
                                                 "BFB mode closed", "Baudrate restored."}));
  QVERIFY(!fixture.Port().IsOpen());
  QCOMPARE(window.lblLinkActive->text(), QStringLiteral("connection not active"));
  QCOMPARE(phone.Mode(), phone::PhoneMode::kAt);
  // The close saved the settings, the colour depth among them.
  const std::vector<SettingsLine> settings = fixture.ReadSettings();
  QVERIFY(std::find(settings.begin(), settings.end(),
                    SettingsLine{"Environment", "lastColors", "2"}) != settings.end());
}

void CaptureWindowTest::SaveBeforeAnyCaptureWritesNothing() {
  WindowFixture fixture;
  TForm1& window = fixture.Open();
  window.show();
  fixture.Boxes().Clear();

  SaveThroughDialog(window, QString::fromStdString(fixture.Folder() + "/shot.bmp"));

  QVERIFY(!QFile::exists(QString::fromStdString(fixture.Folder() + "/shot.bmp")));
  QVERIFY(fixture.Boxes().Boxes().empty());
}

void CaptureWindowTest::SaveThatFailsShowsTheDefaultErrorBox() {
  WindowFixture fixture;
  TForm1& window = fixture.Open();
  window.show();
  fixture.Boxes().Clear();
  window.Image2Picture() = Picture(Picture::kScreenWidth, Picture::kScreenHeight);
  const std::string path = fixture.Folder() + "/missing/shot.bmp";

  SaveThroughDialog(window, QString::fromStdString(path));

  QCOMPARE(fixture.Boxes().Boxes().size(), std::size_t{1});
  const ShownBox& box = fixture.Boxes().Boxes()[0];
  QCOMPARE(box.icon, QMessageBox::Critical);
  QCOMPARE(box.caption, window.ApplicationTitle());
  QVERIFY2(box.text.contains(QString::fromStdString(path)), qPrintable(box.text));
  QVERIFY(!QFile::exists(QString::fromStdString(path)));
}

void CaptureWindowTest::SaveDialogWritesPngForPngNames_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("format");
  QTest::newRow("png") << "shot.png"
                       << "png";
  QTest::newRow("PNG") << "shot.PNG"
                       << "png";
  QTest::newRow("Png") << "shot.Png"
                       << "png";
  QTest::newRow("bmp") << "shot.bmp"
                       << "bmp";
  QTest::newRow("other ending") << "shot.pngx"
                                << "bmp";
}

void CaptureWindowTest::SaveDialogWritesPngForPngNames() {
  QFETCH(QString, name);
  QFETCH(QString, format);
  CapturedWindow w(phone::ColorDepth::k4096, 2);
  QVERIFY(w.started);
  w.Capture();
  const Picture expected = PhonesPicture(*w.phone, 16160);

  SaveThroughDialog(*w.window, w.PathFor(name.toUtf8().constData()));

  QFile file(w.PathFor(name.toUtf8().constData()));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  if (format == "png") {
    QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    QVERIFY(ShowsEnlarged(QImage::fromData(bytes, "PNG"), expected, 1));
  } else {
    QVERIFY(bytes.startsWith("BM"));
    const auto saved = ReadBmpFile(file.fileName().toStdString(), nullptr);
    QVERIFY(saved.has_value() && *saved == expected);
  }
}

void CaptureWindowTest::CtrlCCopiesThePicture() {
  CapturedWindow w(phone::ColorDepth::k256, 1);
  QVERIFY(w.started);
  QApplication::clipboard()->setText(QStringLiteral("before"));
  w.window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.window));

  QTest::keyClick(w.window, Qt::Key_C, Qt::ControlModifier);  // no picture yet: nothing
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

  w.Capture();
  w.window->activateWindow();  // the capture's box had the focus
  QVERIFY(QTest::qWaitForWindowActive(w.window));
  QTest::keyClick(w.window, Qt::Key_C, Qt::ControlModifier);
  QVERIFY(ShowsEnlarged(QApplication::clipboard()->image(), PhonesPicture(*w.phone, 8080), 1));
}

void CaptureWindowTest::PhoneScreenFollowsTheCaptureAndSaves() {
  CapturedWindow w(phone::ColorDepth::k4096, 2);
  QVERIFY(w.started);
  QTest::mouseDClick(w.window->Image2, Qt::LeftButton);
  PhoneScreenWindow* screen = w.window->PhoneScreen();
  QVERIFY(screen != nullptr && screen->isVisible());
  screen->SetZoom(3);

  // Every repaint of Image2 reaches the phone screen window, the partly received ones too.
  int partlyReceived = 0;
  bool followed = true;
  EveryTurn compare([&] {
    if (!w.window->ScreenshotProgess->isVisible()) return false;
    followed = followed && screen->View->Image() == w.window->Image2->Image();
    if (!w.window->Image2->Image().isNull()) ++partlyReceived;
    return false;
  });
  w.Capture();
  QVERIFY(followed);
  QVERIFY(partlyReceived > 10);
  const Picture expected = PhonesPicture(*w.phone, 16160);
  QVERIFY(ShowsEnlarged(screen->View->Image(), expected, 1));
  QCOMPARE(screen->Factor(), 3);

  struct SaveCase {
    const char* name;
    QAction* action;
    bool actualSize;
    int factor;  // of the file written
  };
  const SaveCase cases[] = {{"zoomed.png", screen->SavePngAction, false, 3},
                            {"actual.png", screen->SavePngAction, true, 1},
                            {"zoomed.bmp", screen->SaveBmpAction, false, 1}};
  QString previousFolder;
  for (const SaveCase& c : cases) {
    screen->ActualSizeAction->setChecked(c.actualSize);
    const QString path = w.PathFor(c.name);
    const DialogAnswer answer([screen] { return screen->SaveDialog(); }, path);
    c.action->trigger();
    QVERIFY2(QFile::exists(path), c.name);
    if (!previousFolder.isEmpty()) QCOMPARE(answer.OpenedIn(), previousFolder);
    previousFolder = QFileInfo(path).absolutePath();
    QImage saved(path);
    QVERIFY2(ShowsEnlarged(saved, expected, c.factor), c.name);
  }

  // Copy: the picture at the zoom shown.
  screen->ActualSizeAction->setChecked(false);
  screen->SetZoom(2);
  QCOMPARE(screen->CopyAction->shortcut(), QKeySequence(QKeySequence::Copy));
  QCOMPARE(screen->SavePngAction->shortcut(), QKeySequence(QKeySequence::Save));
  screen->CopyAction->trigger();
  QVERIFY(ShowsEnlarged(QApplication::clipboard()->image(), expected, 2));
  QCOMPARE(w.window->PhoneScreenZoom(), 2);
}

// The entry of an announced phone: its device, then its announced name.
static bool HasEntryFor(const QComboBox* list, const phone::VirtualPhone& phone) {
  const QString device = QString::fromStdString(phone.DevicePath()) + ": ";
  for (int i = 0; i < list->count(); ++i)
    if (list->itemText(i).startsWith(device)) return true;
  return false;
}

void CaptureWindowTest::NewPhoneAppearsWhenThePortListOpens() {
  testing_support::PrivateRuntimeFolder runtime;
  phone::PhoneOptions options;
  options.announce = true;
  phone::VirtualPhone first(options);
  QVERIFY(first.Start());
  QTemporaryDir folder;
  const std::string settings = folder.path().toStdString() + "/tarnvik.INI";
  std::ofstream(settings) << "[Application]\nFirstStart=0\n[Environment]\nTrayIcon=0\n"
                             "[COM Port]\nCOMPortNumber=" +
                                 first.DevicePath() + "\n";
  TATCommand port;
  ModalBoxRecorder boxes;
  TForm1 window(port, settings);  // the system's own port detection
  window.show();
  const QString selected = window.cmbPort->currentText();
  QVERIFY2(selected.startsWith(QString::fromStdString(first.DevicePath())), qPrintable(selected));
  const QString closeCaption = window.cmdClosePort->text();

  phone::VirtualPhone second(options);
  QVERIFY(second.Start());
  window.cmbPort->showPopup();
  window.cmbPort->hidePopup();

  QVERIFY(HasEntryFor(window.cmbPort, second));
  QCOMPARE(window.cmbPort->currentText(), selected);
  // cmbPortChange did not run: the port keeps its settings, the caption its text.
  QCOMPARE(QString::fromStdString(port.PortName()), selected);
  QCOMPARE(window.cmdClosePort->text(), closeCaption);
  QVERIFY(boxes.Boxes().empty());

  // A phone that goes keeps its entry until the next start.
  second.Stop();
  window.cmbPort->showPopup();
  window.cmbPort->hidePopup();
  QVERIFY(HasEntryFor(window.cmbPort, second));
}

void CaptureWindowTest::PhoneTextsShownAsLatin1() {
  phone::PhoneOptions options;
  options.model =
      "S\xE9rie\xA0"
      "55";  // e acute, no-break space
  phone::VirtualPhone phone(options);
  QVERIFY(phone.Start());
  WindowFixture fixture(nullptr, {PortEntry(phone)});
  TForm1& window = fixture.Open();
  window.show();

  QTest::mouseClick(window.cmdRereadPhoneInfo, Qt::LeftButton);

  const QString model = QStringLiteral("S\u00E9rie\u00A055");
  QCOMPARE(window.lblMobileTyp->text(), model);
  QVERIFY(window.ApplicationTitle().startsWith(QStringLiteral("Screenshot ") + model + " v"));
  QCOMPARE(window.TrayIcon1->toolTip(), window.ApplicationTitle());
}
