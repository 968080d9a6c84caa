// The capture as a user runs it in the main window: a new user (no settings file) with the
// virtual phone as the only port, one click on "download the screen", then "Save Bitmap".

#include <gtest/gtest.h>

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
#include "qt_printing.h"
#include "screenshot/bmp_file.h"
#include "screenshot/pixel_format.h"
#include "serial/tat_command.h"
#include "shell/picture_view.h"
#include "window_fixture.h"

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

struct DepthCase {
  const char* name;
  phone::ColorDepth depth;
  int colorIndex;
  int dumpSize;
};

const DepthCase kDepths[] = {{"BlackAndWhite", phone::ColorDepth::kBlackWhite, 0, 1040},
                             {"Colours256", phone::ColorDepth::k256, 1, 8080},
                             {"Colours4096", phone::ColorDepth::k4096, 2, 16160}};

class CaptureInWindow : public ::testing::TestWithParam<DepthCase> {};

INSTANTIATE_TEST_SUITE_P(EveryDepth, CaptureInWindow, ::testing::ValuesIn(kDepths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CaptureInWindow, ShowsAndSavesThePicture) {
  const auto [name, depth, colorIndex, dumpSize] = GetParam();
  phone::PhoneOptions options;
  options.depth = depth;
  phone::VirtualPhone phone(options);
  std::string error;
  ASSERT_TRUE(phone.Start(&error)) << error.c_str();
  WindowFixture fixture(nullptr, {PortEntry(phone)});
  TForm1& window = fixture.Open();
  window.show();
  fixture.Boxes().Clear();
  window.cmbColors->setCurrentIndex(colorIndex);

  QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);

  ASSERT_EQ(LogLines(window), kCompleteLog);
  const Picture expected = PhonesPicture(phone, static_cast<std::size_t>(dumpSize));
  ASSERT_TRUE(window.Image2Picture() == expected);
  ASSERT_TRUE(ViewShows(*window.Image2, expected));
  ASSERT_TRUE(window.cmdCancel->isHidden());
  ASSERT_TRUE(window.ScreenshotProgess->isHidden());
  ASSERT_TRUE(window.cmdClosePort->isHidden());
  ASSERT_EQ(window.lblLinkActive->text(), QStringLiteral("connection not active"));
  ASSERT_TRUE(!fixture.Port().IsOpen());
  ASSERT_EQ(fixture.Boxes().Boxes().size(), std::size_t{1});
  ASSERT_EQ(fixture.Boxes().Boxes()[0].text,
            QStringLiteral("Unknown Display Typ: 22 add this value to INI File")
                .replace("22", colorIndex == 0   ? "12"
                               : colorIndex == 1 ? "21"
                                                 : "22"));

  // Saved without an extension typed: the dialog adds ".bmp".
  SaveThroughDialog(window, QString::fromStdString(fixture.Folder() + "/shot"));
  std::string readError;
  const auto saved = ReadBmpFile(fixture.Folder() + "/shot.bmp", &readError);
  ASSERT_TRUE(saved.has_value()) << readError.c_str();
  ASSERT_TRUE(*saved == expected);
}

TEST(CaptureWindow, SecondClickDuringCaptureIsIgnored) {
  phone::PhoneOptions options;
  options.depth = phone::ColorDepth::kBlackWhite;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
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

  ASSERT_TRUE(clickedAgain);
  ASSERT_EQ(LogLines(window), kCompleteLog);
  ASSERT_EQ(phone.MemoryReads(), 1u + 34u);  // the open check and one download
  ASSERT_TRUE(window.Image2Picture() == PhonesPicture(phone, 1040));
}

TEST(CaptureWindow, ClosingTheWindowDuringCapture) {
  phone::VirtualPhone phone;  // 4096 colours
  ASSERT_TRUE(phone.Start());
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
  ASSERT_TRUE(!window.isVisible());
  ASSERT_TRUE(phone.MemoryReads() < 1u + 522u);
  const QStringList log = LogLines(window);
  ASSERT_EQ(log.mid(log.size() - 3), (QStringList{"downloading screen, please wait... ",
                                                  "BFB mode closed", "Baudrate restored."}));
  ASSERT_TRUE(!fixture.Port().IsOpen());
  ASSERT_EQ(window.lblLinkActive->text(), QStringLiteral("connection not active"));
  ASSERT_EQ(phone.Mode(), phone::PhoneMode::kAt);
  // The close saved the settings, the colour depth among them.
  const std::vector<SettingsLine> settings = fixture.ReadSettings();
  ASSERT_TRUE(std::find(settings.begin(), settings.end(),
                        SettingsLine{"Environment", "lastColors", "2"}) != settings.end());
}

TEST(CaptureWindow, SaveBeforeAnyCaptureWritesNothing) {
  WindowFixture fixture;
  TForm1& window = fixture.Open();
  window.show();
  fixture.Boxes().Clear();

  SaveThroughDialog(window, QString::fromStdString(fixture.Folder() + "/shot.bmp"));

  ASSERT_TRUE(!QFile::exists(QString::fromStdString(fixture.Folder() + "/shot.bmp")));
  ASSERT_TRUE(fixture.Boxes().Boxes().empty());
}

TEST(CaptureWindow, SaveThatFailsShowsTheDefaultErrorBox) {
  WindowFixture fixture;
  TForm1& window = fixture.Open();
  window.show();
  fixture.Boxes().Clear();
  window.Image2Picture() = Picture(Picture::kScreenWidth, Picture::kScreenHeight);
  const std::string path = fixture.Folder() + "/missing/shot.bmp";

  SaveThroughDialog(window, QString::fromStdString(path));

  ASSERT_EQ(fixture.Boxes().Boxes().size(), std::size_t{1});
  const ShownBox& box = fixture.Boxes().Boxes()[0];
  ASSERT_EQ(box.icon, QMessageBox::Critical);
  ASSERT_EQ(box.caption, window.ApplicationTitle());
  ASSERT_TRUE(box.text.contains(QString::fromStdString(path))) << qPrintable(box.text);
  ASSERT_TRUE(!QFile::exists(QString::fromStdString(path)));
}

}  // namespace
