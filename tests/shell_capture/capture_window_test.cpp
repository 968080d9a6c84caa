// The capture as a user runs it in the main window: a new user (no settings file) with the
// virtual phone as the only port, one click on "download the screen", then "Save Bitmap".

#include "capture_window_test.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <string_view>

#include "bfb/hex_frame.h"
#include "phone/virtual_phone.h"
#include "screenshot/bmp_file.h"
#include "screenshot/pixel_format.h"
#include "serial/tat_command.h"
#include "shell/picture_view.h"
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
