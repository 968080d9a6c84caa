// The capture as a user runs it in the main window: a new user (no settings file) with the
// virtual phone as the only port, one click on "download the screen", then "Save Bitmap".

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bfb/hex_frame.h"
#include "every_turn.h"
#include "phone/virtual_phone.h"
#include "picture_checks.h"
#include "private_runtime_folder.h"
#include "qt_printing.h"
#include "scratch_folder.h"
#include "screenshot/bmp_file.h"
#include "screenshot/color_depth.h"
#include "screenshot/pixel_format.h"
#include "serial/tat_command.h"
#include "shell/phone_keys.h"
#include "shell/phone_screen_window.h"
#include "shell/picture_image.h"
#include "shell/picture_view.h"
#include "shell/zoomed_picture_view.h"
#include "window_fixture.h"

namespace {

// The whole log of one undisturbed capture. Tests compare it line for line, so an extra, missing
// or repeated line fails them. The type reads "unknown" because these tests start without a
// settings file that lists the phone's display type.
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
  // The buffer is held in a local because the string_view below only points into it. The view is
  // cut to the smaller of dumpSize and the buffer, so it can't run past the end.
  const std::vector<std::uint8_t> buffer = phone.DisplayBuffer();
  const std::string_view bytes(reinterpret_cast<const char*>(buffer.data()),
                               std::min(dumpSize, buffer.size()));
  Picture picture;
  // The decoder takes hex text, hence the conversion. The depth lookup is dereferenced unchecked,
  // so dumpSize must be one that DepthOfDumpSize knows, such as 1040, 8080 or 16160.
  PaintDumpText(DepthOfDumpSize(dumpSize)->format, BytesToHex(bytes), picture, false);
  return picture;
}

// Sizes are compared first, which keeps the pixel loops inside both pictures. qRgb sets alpha to
// 255, so a pixel that is not fully opaque counts as different.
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

// "Save Bitmap" from the picture's menu, answering the save dialog with `path`.
void SaveThroughDialog(TForm1& window, const QString& path) {
  // Set up before the action is triggered, because the dialog runs its own event loop inside
  // trigger() and the next statement would come too late. The callback returns false until the
  // dialog is visible, then fills it in and returns true to finish.
  EveryTurn answer([&] {
    if (!window.SavePictureDialog1->isVisible()) return false;
    window.SavePictureDialog1->selectFile(path);
    // As the dialog's Save button does; QDialog::accept is the public face of it.
    static_cast<QDialog*>(window.SavePictureDialog1)->accept();
    return true;
  });
  window.SaveBitmap1->trigger();
}

// Builds the "device: description" text that the port list shows. HasEntryFor relies on the same
// device-and-colon start.
std::string PortEntry(const phone::VirtualPhone& phone) {
  return phone.DevicePath() + ": virtual phone";
}

// `image` is `picture` with each pixel a `factor` x `factor` square.
bool ShowsEnlarged(const QImage& image, const Picture& picture, int factor) {
  // With a factor of 3, image columns 0 to 2 are checked against picture column 0 and columns 3 to
  // 5 against column 1, through integer division. A factor of 1 is a plain pixel comparison; 0 is
  // not allowed, since it would divide by zero.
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
  // Takes a function rather than a dialog pointer, since the dialog may not exist yet when the
  // answer is prepared. The callback captures this, so the object must stay where it was built for
  // as long as the callback can run.
  DialogAnswer(std::function<QFileDialog*()> dialog, const QString& path)
      : answer_([this, dialog, path] {
          QFileDialog* shown = dialog();
          if (shown == nullptr || !shown->isVisible()) return false;
          // Read before selectFile, because selecting an absolute path moves the dialog to that
          // path's folder and would hide where it had opened.
          openedIn_ = shown->directory().absolutePath();
          shown->selectFile(path);
          static_cast<QDialog*>(shown)->accept();
          return true;
        }) {}
  const QString& OpenedIn() const { return openedIn_; }

 private:
  QString openedIn_;
  // Declared after openedIn_, so it is built after it and destroyed before it. The callback writes
  // openedIn_ and must not outlive it.
  EveryTurn answer_;
};

// One window on one phone, its picture captured.
struct CapturedWindow {
  // Starts the phone, opens the window on it and picks the depth, but captures nothing until
  // Capture() is called. colorIndex is the position in the colour list and has to suit the phone's
  // depth: the tests pair k256 with 1 and k4096 with 2.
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
  // The click's handler runs the whole capture before it returns, so callers can look at the
  // picture on the next line.
  void Capture() { QTest::mouseClick(window->cmdDownloadScreen, Qt::LeftButton); }
  QString PathFor(const char* name) const {
    return QString::fromStdString(fixture->Folder() + "/" + name);
  }

  // Declared before the fixture, so the phone is destroyed after it and is still there while the
  // window is torn down.
  std::unique_ptr<phone::VirtualPhone> phone;
  // Kept for the test to assert on, because a gtest ASSERT returns from its function and can't be
  // used in a constructor.
  bool started = false;
  std::unique_ptr<WindowFixture> fixture;
  // Points at the window the fixture opened; it is not owned here and must not be used once the
  // fixture is gone.
  TForm1* window = nullptr;
};

class CaptureInWindow : public ::testing::TestWithParam<ColorDepth> {};

// Makes one test for each entry of ColorDepths(), named by its number of colours, so 4096 gives
// "Colours4096". gtest needs these names to be unique, so two depths with the same count would
// clash.
INSTANTIATE_TEST_SUITE_P(EveryDepth, CaptureInWindow, ::testing::ValuesIn(ColorDepths()),
                         [](const auto& info) {
                           return "Colours" + std::to_string(info.param.colours);
                         });

TEST_P(CaptureInWindow, ShowsAndSavesThePicture) {
  const ColorDepth& row = GetParam();
  // The table row supplies everything the test needs: the list position, the word that selects the
  // phone's matching depth, the dump size and the display type expected in the message box.
  const int colorIndex = row.entry;
  const std::optional<phone::ColorDepth> depth = phone::DepthForWord(row.word);
  ASSERT_TRUE(depth) << "the virtual phone has no " << row.word;
  phone::PhoneOptions options;
  options.depth = *depth;
  phone::VirtualPhone phone(options);
  std::string error;
  ASSERT_TRUE(phone.Start(&error)) << error.c_str();
  WindowFixture fixture(nullptr, {PortEntry(phone)});
  TForm1& window = fixture.Open();
  window.show();
  // Drops any boxes shown while the window opened, so the count of one further down covers the
  // capture alone.
  fixture.Boxes().Clear();
  window.cmbColors->setCurrentIndex(colorIndex);

  QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);

  ASSERT_EQ(LogLines(window), kCompleteLog);
  const Picture expected = PhonesPicture(phone, static_cast<std::size_t>(row.dumpSize));
  // The window's own picture and the image its view paints are checked separately, because either
  // could be stale while the other is right.
  ASSERT_TRUE(window.Image2Picture() == expected);
  ASSERT_TRUE(ViewShows(*window.Image2, expected));
  ASSERT_TRUE(window.cmdCancel->isHidden());
  ASSERT_TRUE(window.ScreenshotProgess->isHidden());
  ASSERT_TRUE(window.cmdClosePort->isHidden());
  ASSERT_EQ(window.lblLinkActive->text(), QStringLiteral("connection not active"));
  ASSERT_TRUE(!fixture.Port().IsOpen());
  ASSERT_EQ(fixture.Boxes().Boxes().size(), std::size_t{1});
  // The type is passed with its length rather than as a C string, so the conversion does not
  // depend on a terminating zero.
  ASSERT_EQ(fixture.Boxes().Boxes()[0].text,
            QStringLiteral("Unknown Display Typ: %1 add this value to INI File")
                .arg(QString::fromUtf8(row.displayType.data(),
                                       static_cast<qsizetype>(row.displayType.size()))));

  // Saved without an extension typed: the dialog adds ".bmp".
  SaveThroughDialog(window, QString::fromStdString(fixture.Folder() + "/shot"));
  std::string readError;
  // Reading the file back and comparing it with the decoded phone buffer checks the capture and
  // the BMP writer together.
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
  // A visible progress bar means the first capture is under way, so this click lands while the
  // first click's handler is still running. Returning true afterwards keeps it to a single extra
  // click.
  EveryTurn clickAgain([&] {
    if (!window.ScreenshotProgess->isVisible()) return false;
    QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);
    clickedAgain = true;
    return true;
  });
  QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);

  // Without this check the test would also pass if the capture ended before the second click was
  // ever made.
  ASSERT_TRUE(clickedAgain);
  ASSERT_EQ(LogLines(window), kCompleteLog);
  // A second download would raise this count even if the final picture came out the same. The 34
  // reads fit 1040 bytes at 31 a read: 33 full ones make 1023 and the last brings 17.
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

  // A hundred blocks into the download (the progress bar moves only a few times a second).
  EveryTurn closeWindow([&] {
    // Counting the phone's reads gives a fixed point in the middle of the download: 1 for the open
    // check plus 100 blocks. The window is then closed from inside the running capture.
    if (!window.ScreenshotProgess->isVisible() || phone.MemoryReads() < 1u + 100u) return false;
    window.close();
    return true;
  });
  QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);

  // The close stopped the download; the phone was sent back and the port closed.
  ASSERT_TRUE(!window.isVisible());
  // A full download takes 522 reads after the open check, so any smaller count shows that it was
  // cut short.
  ASSERT_TRUE(phone.MemoryReads() < 1u + 522u);
  const QStringList log = LogLines(window);
  // Only the last three lines are compared. The two closing steps must follow the download line
  // directly, with nothing logged between them.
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

// With no picture there is nothing to write, and the save has to end silently: no file and no
// message box. The next test covers the other case, where a picture exists and the failure is
// reported.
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
  // Puts a picture into the window directly, so no phone is needed. Without one the save would end
  // silently, as in the test above, and never reach the failing write.
  window.Image2Picture() = Picture(Picture::kScreenWidth, Picture::kScreenHeight);
  // The folder "missing" is never created, so the file can't be opened for writing.
  const std::string path = fixture.Folder() + "/missing/shot.bmp";

  SaveThroughDialog(window, QString::fromStdString(path));

  ASSERT_EQ(fixture.Boxes().Boxes().size(), std::size_t{1});
  const ShownBox& box = fixture.Boxes().Boxes()[0];
  ASSERT_EQ(box.icon, QMessageBox::Critical);
  ASSERT_EQ(box.caption, window.ApplicationTitle());
  ASSERT_TRUE(box.text.contains(QString::fromStdString(path))) << qPrintable(box.text);
  ASSERT_TRUE(!QFile::exists(QString::fromStdString(path)));
}

// The format follows the typed extension in any letter case, but the extension must match as a
// whole: "shot.PNG" becomes a PNG, while "shot.pngx" becomes a BMP and still keeps its name.
TEST(CaptureWindow, SaveDialogWritesPngForPngNames) {
  const struct {
    const char* name;
    const char* format;
  } rows[] = {{"shot.png", "png"},
              {"shot.PNG", "png"},
              {"shot.Png", "png"},
              {"shot.bmp", "bmp"},
              {"shot.pngx", "bmp"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Every row gets a new phone, window and folder, so no file or dialog state carries over from
    // the row before.
    CapturedWindow w(phone::ColorDepth::k4096, 2);
    ASSERT_TRUE(w.started);
    w.Capture();
    const Picture expected = PhonesPicture(*w.phone, 16160);

    SaveThroughDialog(*w.window, w.PathFor(row.name));

    QFile file(w.PathFor(row.name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (std::string(row.format) == "png") {
      // The first bytes are checked as well as the decoded picture, so a file of the wrong format
      // under the right name fails. This is the eight-byte PNG signature; BMP files start with
      // "BM".
      EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
      EXPECT_TRUE(ShowsEnlarged(QImage::fromData(bytes, "PNG"), expected, 1));
    } else {
      EXPECT_TRUE(bytes.startsWith("BM"));
      const auto saved = ReadBmpFile(file.fileName().toStdString(), nullptr);
      EXPECT_TRUE(saved.has_value() && *saved == expected);
    }
  }
}

TEST(CaptureWindow, CtrlCCopiesThePicture) {
  CapturedWindow w(phone::ColorDepth::k256, 1);
  ASSERT_TRUE(w.started);
  // Known text on the clipboard makes both outcomes visible: it must survive when there is nothing
  // to copy, and be replaced once there is.
  QApplication::clipboard()->setText(QStringLiteral("before"));
  w.window->activateWindow();
  // Key shortcuts reach only the active window, and activation is asynchronous, so the test has to
  // wait for it before sending keys.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));

  QTest::keyClick(w.window, Qt::Key_C, Qt::ControlModifier);  // no picture yet: nothing
  ASSERT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

  w.Capture();
  w.window->activateWindow();  // the capture's box had the focus
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));
  QTest::keyClick(w.window, Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(ShowsEnlarged(QApplication::clipboard()->image(), PhonesPicture(*w.phone, 8080), 1));

  // Text selected in the log is copied instead, wherever the focus is; without a selection the
  // log's Ctrl+C is the picture's.
  const struct {
    const char* name;
    bool select;
    QWidget* focus;
  } rows[] = {{"selection, log focused", true, w.window->txtLog},
              {"selection, button focused", true, w.window->cmdDownloadScreen},
              {"no selection, log focused", false, w.window->txtLog}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // textCursor() returns a copy, so the changes take effect only through setTextCursor. Moving
    // to the start without KeepAnchor also drops the selection left by the previous row; moving on
    // to the line's end with it selects "Try #0".
    QTextCursor cursor = w.window->txtLog->textCursor();
    cursor.movePosition(QTextCursor::Start);
    if (row.select) cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    w.window->txtLog->setTextCursor(cursor);
    row.focus->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.focus->hasFocus(); }));
    QTest::keyClick(row.focus, Qt::Key_C, Qt::ControlModifier);
    if (row.select) {
      EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Try #0"));
    } else {
      EXPECT_TRUE(
          ShowsEnlarged(QApplication::clipboard()->image(), PhonesPicture(*w.phone, 8080), 1));
    }
  }
}

// Black and white chosen on a 4096-colour phone whose display type the settings list: the log
// says after "display typ:" that the picture will be wrong and which depth fits, and the phone
// screen window's status line keeps it until a capture with the right depth.
TEST(CaptureWindow, WrongDepthIsSaidInTheLogAndThePhoneScreen) {
  phone::PhoneOptions options;
  options.depth = phone::ColorDepth::k4096;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  // The [Display Typ] line lists type 22 as 4096 colours. That lets the window name the phone's
  // real depth and notice the mismatch, where an unlisted type would be logged as "unknown".
  WindowFixture fixture("[Application]\r\nFirstStart=0\r\n[Display Typ]\r\n22=4096\r\n",
                        {PortEntry(phone)});
  TForm1& window = fixture.Open();
  window.show();
  // Double-clicking the picture opens the phone screen window. It is opened before the capture so
  // that its status line is there to receive the warning.
  QTest::mouseDClick(window.Image2, Qt::LeftButton);
  PhoneScreenWindow* screen = window.PhoneScreen();
  ASSERT_TRUE(screen != nullptr);
  const QString warning = QStringLiteral(
      "the display has 4096 colours, not black and white: the picture will be wrong; choose "
      "\"4096 (101 * 80) (SL55, M55, A60, C60, ...)\" as the colour depth");

  window.cmbColors->setCurrentIndex(0);
  QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);
  const QStringList log = LogLines(window);
  const qsizetype type = log.indexOf(QStringLiteral("display typ: 4096 colors."));
  ASSERT_GE(type, 0) << log.join('\n').toStdString();
  // The warning must be the very next line after the type. value() gives an empty string past the
  // end of the list, so a missing line fails the comparison instead of stopping the program.
  EXPECT_EQ(log.value(type + 1), warning);
  EXPECT_EQ(screen->statusBar()->currentMessage(), warning);

  window.cmbColors->setCurrentIndex(2);
  QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);
  // Each capture starts the log afresh, so the warning from the first one must be gone after a
  // capture with the right depth, and the status line must be empty again.
  EXPECT_FALSE(LogLines(window).contains(warning));
  EXPECT_TRUE(screen->statusBar()->currentMessage().isEmpty());
  EXPECT_TRUE(window.Image2Picture() == PhonesPicture(phone, 16160));
}

// The computer's keys that stand for the phone's in "Keys" mode, and those that stand for none.
TEST(PhoneKeys, StandForThePhonesKeys) {
  struct Case {
    int qtKey;
    const char* text;
    std::optional<char> phone;
  };
  // Characters the phone has keep their own code, while the arrows, Enter, Backspace and Escape
  // are turned into key codes. Return and Enter share '['. F5 has no text, just like the arrows,
  // so it can only be told apart by its Qt key.
  const Case cases[] = {{Qt::Key_5, "5", '5'},          {Qt::Key_Asterisk, "*", '*'},
                        {Qt::Key_NumberSign, "#", '#'}, {Qt::Key_Up, "", '^'},
                        {Qt::Key_Down, "", 'V'},        {Qt::Key_Left, "", '<'},
                        {Qt::Key_Right, "", '>'},       {Qt::Key_Return, "\r", '['},
                        {Qt::Key_Enter, "\r", '['},     {Qt::Key_Backspace, "\b", ']'},
                        {Qt::Key_Escape, "", 'E'},      {Qt::Key_A, "a", std::nullopt},
                        {Qt::Key_F5, "", std::nullopt}, {Qt::Key_Plus, "+", std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(PhoneKeyFor(c.qtKey, QString::fromLatin1(c.text)), c.phone) << c.text << c.qtKey;
}

// "Keys" in the phone screen window drives the virtual phone's keypad: each key typed (or
// clicked on the keypad) is pressed on the phone, then a fresh picture shows the screen it led
// to, pixel for pixel the phone's. Unticked, the keys do nothing to the phone.
TEST(CaptureWindow, KeysModeDrivesThePhone) {
  phone::PhoneOptions options;
  options.depth = phone::ColorDepth::kBlackWhite;
  options.keypad = true;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  WindowFixture fixture(nullptr, {PortEntry(phone)});
  TForm1& window = fixture.Open();
  window.show();
  window.cmbColors->setCurrentIndex(0);
  QTest::mouseClick(window.cmdDownloadScreen, Qt::LeftButton);
  // A copy, not a reference: later captures replace the window's picture, and the comparisons
  // below need this first one.
  const Picture idle = window.Image2Picture();
  ASSERT_TRUE(idle == PhonesPicture(phone, 1040));

  QTest::mouseDClick(window.Image2, Qt::LeftButton);
  PhoneScreenWindow* screen = window.PhoneScreen();
  ASSERT_TRUE(screen != nullptr);
  QTest::keyClick(screen->View, Qt::Key_1);  // not in "Keys" mode: nothing pressed
  EXPECT_TRUE(window.Image2Picture() == idle);

  screen->KeysAction->trigger();
  ASSERT_TRUE(screen->Keypad->isVisible());
  // Each key press ends with a new capture before keyClick returns, so the second key is sent to a
  // phone that has finished with the first.
  QTest::keyClick(screen->View, Qt::Key_1, Qt::NoModifier);
  QTest::keyClick(screen->View, Qt::Key_2, Qt::NoModifier);
  const Picture typed = window.Image2Picture();
  // Two checks are needed. A picture that differs from the idle one shows that the keys reached
  // the phone, and equality with the phone's buffer shows that the window fetched the newest
  // screen.
  EXPECT_FALSE(typed == idle) << "the typed number is not on the screen";
  EXPECT_TRUE(typed == PhonesPicture(phone, 1040));

  // Keypad buttons are found by object name, "PhoneKey_" followed by the key's code, so renaming
  // them breaks this lookup.
  auto* menu = screen->findChild<QPushButton*>(QStringLiteral("PhoneKey_M"));
  ASSERT_TRUE(menu != nullptr);
  QTest::mouseClick(menu, Qt::LeftButton);
  EXPECT_FALSE(window.Image2Picture() == typed);
  EXPECT_TRUE(window.Image2Picture() == PhonesPicture(phone, 1040));
  EXPECT_FALSE(fixture.Port().IsOpen());
}

TEST(CaptureWindow, PhoneScreenFollowsTheCaptureAndSaves) {
  CapturedWindow w(phone::ColorDepth::k4096, 2);
  ASSERT_TRUE(w.started);
  QTest::mouseDClick(w.window->Image2, Qt::LeftButton);
  PhoneScreenWindow* screen = w.window->PhoneScreen();
  ASSERT_TRUE(screen != nullptr && screen->isVisible());
  screen->SetZoom(3);

  // Every repaint of Image2 reaches the phone screen window, the partly received ones too.
  int partlyReceived = 0;
  bool followed = true;
  // Returns false on every turn, so it keeps comparing for as long as the capture lasts. Turns
  // before the first image arrives are compared too but not counted as partly received.
  EveryTurn compare([&] {
    if (!w.window->ScreenshotProgess->isVisible()) return false;
    followed = followed && screen->View->Image() == w.window->Image2->Image();
    if (!w.window->Image2->Image().isNull()) ++partlyReceived;
    return false;
  });
  w.Capture();
  ASSERT_TRUE(followed);
  // followed starts out true and would stay so if nothing were compared. More than ten turns with
  // an image present show that the two views were really checked during the download.
  ASSERT_TRUE(partlyReceived > 10);
  const Picture expected = PhonesPicture(*w.phone, 16160);
  // The view keeps its image at the picture's own size even at zoom 3; the zoom is held separately
  // as Factor().
  ASSERT_TRUE(ShowsEnlarged(screen->View->Image(), expected, 1));
  ASSERT_EQ(screen->Factor(), 3);

  struct SaveCase {
    const char* name;
    QAction* action;
    bool actualSize;
    int factor;  // of the file written
  };
  // At zoom 3 a PNG is written with 3 x 3 squares unless "actual size" is ticked. A BMP is written
  // at factor 1 even with that box unticked.
  const SaveCase cases[] = {{"zoomed.png", screen->SavePngAction, false, 3},
                            {"actual.png", screen->SavePngAction, true, 1},
                            {"zoomed.bmp", screen->SaveBmpAction, false, 1}};
  QString previousFolder;
  for (const SaveCase& c : cases) {
    screen->ActualSizeAction->setChecked(c.actualSize);
    const QString path = w.PathFor(c.name);
    const DialogAnswer answer([screen] { return screen->SaveDialog(); }, path);
    c.action->trigger();
    ASSERT_TRUE(QFile::exists(path)) << c.name;
    // The first save has no earlier folder to compare with. From the second on, the dialog must
    // open where the last file was saved, and this holds across the PNG and BMP actions.
    if (!previousFolder.isEmpty()) {
      ASSERT_EQ(answer.OpenedIn(), previousFolder);
    }
    previousFolder = QFileInfo(path).absolutePath();
    QImage saved(path);
    ASSERT_TRUE(ShowsEnlarged(saved, expected, c.factor)) << c.name;
  }

  // Copy: the picture at the zoom shown.
  screen->ActualSizeAction->setChecked(false);
  screen->SetZoom(2);
  ASSERT_EQ(screen->CopyAction->shortcut(), QKeySequence(QKeySequence::Copy));
  ASSERT_EQ(screen->SavePngAction->shortcut(), QKeySequence(QKeySequence::Save));
  screen->CopyAction->trigger();
  ASSERT_TRUE(ShowsEnlarged(QApplication::clipboard()->image(), expected, 2));
  ASSERT_EQ(w.window->PhoneScreenZoom(), 2);
}

// The entry of an announced phone: its device, then its announced name.
static bool HasEntryFor(const QComboBox* list, const phone::VirtualPhone& phone) {
  // The colon and space are part of the match, so a device ending in 1 is not taken for one ending
  // in 12.
  const QString device = QString::fromStdString(phone.DevicePath()) + ": ";
  for (int i = 0; i < list->count(); ++i)
    if (list->itemText(i).startsWith(device)) return true;
  return false;
}

TEST(CaptureWindow, NewPhoneAppearsWhenThePortListOpens) {
  testing_support::PrivateRuntimeFolder runtime;
  phone::PhoneOptions options;
  options.announce = true;
  phone::VirtualPhone first(options);
  ASSERT_TRUE(first.Start());
  const testing_support::ScratchFolder folder("tarnvik-ports");
  const std::string settings = folder.Path().string() + "/tarnvik.INI";
  // The stream is a temporary that is destroyed at the end of this statement, which flushes and
  // closes the file before the window reads it.
  std::ofstream(settings) << "[Application]\nFirstStart=0\n[Environment]\nTrayIcon=0\n"
                             "[COM Port]\nCOMPortNumber=" +
                                 first.DevicePath() + "\n";
  TATCommand port;
  // Declared before the window, so it is in place while the window is built and outlives it. The
  // same order keeps the port valid for as long as the window uses it.
  ModalBoxRecorder boxes;
  TForm1 window(port, settings);  // the system's own port detection
  window.show();
  const QString selected = window.cmbPort->currentText();
  ASSERT_TRUE(selected.startsWith(QString::fromStdString(first.DevicePath())))
      << selected.toStdString();
  const QString closeCaption = window.cmdClosePort->text();

  phone::VirtualPhone second(options);
  ASSERT_TRUE(second.Start());
  // Opening the list is what looks for ports again; it is closed at once because only the
  // refreshed entries matter here.
  window.cmbPort->showPopup();
  window.cmbPort->hidePopup();

  ASSERT_TRUE(HasEntryFor(window.cmbPort, second));
  ASSERT_EQ(window.cmbPort->currentText(), selected);
  // cmbPortChange did not run: the port keeps its settings, the caption its text.
  ASSERT_EQ(QString::fromStdString(port.PortName()), selected);
  ASSERT_EQ(window.cmdClosePort->text(), closeCaption);
  ASSERT_TRUE(boxes.Boxes().empty());

  // A phone that goes keeps its entry until the next start.
  second.Stop();
  window.cmbPort->showPopup();
  window.cmbPort->hidePopup();
  ASSERT_TRUE(HasEntryFor(window.cmbPort, second));
}

TEST(CaptureWindow, PhoneTextsShownAsLatin1) {
  phone::PhoneOptions options;
  options.model =
      "S\xE9rie\xA0"
      "55";  // e acute, no-break space
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  WindowFixture fixture(nullptr, {PortEntry(phone)});
  TForm1& window = fixture.Open();
  window.show();

  QTest::mouseClick(window.cmdRereadPhoneInfo, Qt::LeftButton);

  const QString model = QStringLiteral("S\u00E9rie\u00A055");
  ASSERT_EQ(window.lblMobileTyp->text(), model);
  ASSERT_TRUE(window.ApplicationTitle().startsWith(QStringLiteral("Screenshot ") + model + " v"));
  // The title is rebuilt when the model is read, and the tray icon's tooltip has to change along
  // with it.
  ASSERT_EQ(window.TrayIcon1->toolTip(), window.ApplicationTitle());
}
}  // namespace
