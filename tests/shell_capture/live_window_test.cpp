// The live view and its recording in the phone screen window, against the animated virtual
// phone: every recorded frame is the one the phone served; however the live view ends, the
// phone is back in AT mode and the port is free; a capture and the live view keep apart.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bfb/hex_frame.h"
#include "decoded_animation.h"
#include "every_turn.h"
#include "phone/virtual_phone.h"
#include "picture_checks.h"
#include "qt_printing.h"
#include "screenshot/bmp_file.h"
#include "screenshot/pixel_format.h"
#include "shell/phone_screen_window.h"
#include "shell/zoomed_picture_view.h"
#include "window_fixture.h"

namespace {

QStringList LogLines(TForm1& window) { return window.txtLog->toPlainText().split('\n'); }

// The settings file of a new user knows no display type: the capture says so once.
const QString kDisplayTypeBox = "Unknown Display Typ: 12 add this value to INI File";

QStringList BoxTexts(WindowFixture& fixture) {
  QStringList texts;
  for (const ShownBox& box : fixture.Boxes().Boxes()) texts << box.text;
  return texts;
}

// The main window on an animated black-and-white phone, its phone screen window open.
struct LiveWindow {
  explicit LiveWindow(const phone::PhoneFaults& faults = {}) {
    phone::PhoneOptions options;
    options.depth = phone::ColorDepth::kBlackWhite;
    options.animate = true;
    options.faults = faults;
    options.dumpFramesPrefix = fixture->Folder() + "/served-";
    phone = std::make_unique<phone::VirtualPhone>(options);
    started = phone->Start();
    fixture->SetDetectedPorts({phone->DevicePath() + ": virtual phone"});
    window = &fixture->Open();
    window->show();
    window->cmbColors->setCurrentIndex(0);
    window->ShowPhoneScreen();
    screen = window->PhoneScreen();
    fixture->Boxes().Clear();
  }

  // The picture of frame `number` as the phone served it.
  Picture ServedFrame(unsigned number) const {
    std::ifstream in(phone::FrameDumpPath(fixture->Folder() + "/served-", number),
                     std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_FALSE(bytes.empty()) << "no dump of frame " << number;
    Picture picture;
    PaintDumpText(PixelFormat::kMono, BytesToHex(bytes), picture, false);
    return picture;
  }
  QString Path(const char* name) const {
    return QString::fromStdString(fixture->Folder() + "/" + name);
  }
  QString LiveStatus() const { return screen->LiveStatusText->text(); }
  // The frames the status line counts so far; 0 before the first.
  int LiveFrames() const {
    static const QRegularExpression frames(QStringLiteral("^live: (\\d+) frame"));
    const QRegularExpressionMatch match = frames.match(LiveStatus());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
  }

  // The phone is in AT mode, the port closed, nothing of the live view left running.
  void ExpectEndedCleanly() const {
    EXPECT_FALSE(window->LiveViewRunning());
    EXPECT_FALSE(window->Recording());
    EXPECT_FALSE(screen->LiveAction->isChecked());
    EXPECT_FALSE(screen->RecordAction->isChecked());
    EXPECT_EQ(phone->Mode(), phone::PhoneMode::kAt);
    EXPECT_FALSE(fixture->Port().IsOpen());
  }

  std::unique_ptr<WindowFixture> fixture = std::make_unique<WindowFixture>();
  std::unique_ptr<phone::VirtualPhone> phone;
  bool started = false;
  TForm1* window = nullptr;
  PhoneScreenWindow* screen = nullptr;
};

// Answers the recording's file dialog with `path`.
EveryTurn AnswerRecordDialog(PhoneScreenWindow& screen, const QString& path) {
  return EveryTurn([&screen, path] {
    QFileDialog* dialog = screen.RecordDialog();
    if (!dialog || !dialog->isVisible()) return false;
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
    return true;
  });
}

// Answers the save dialog with `path`.
EveryTurn AnswerSaveDialog(PhoneScreenWindow& screen, const QString& path) {
  return EveryTurn([&screen, path] {
    QFileDialog* dialog = screen.SaveDialog();
    if (!dialog || !dialog->isVisible()) return false;
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
    return true;
  });
}

TEST(LiveViewWindow, RecordsEveryFrameThePhoneServed) {
  struct Case {
    const char* typed;  // the name typed into the dialog
    bool webp;          // else numbered PNGs, the counter added to the name
  };
  for (const Case& c : {Case{"clip.webp", true}, Case{"clip.png", false}}) {
    SCOPED_TRACE(c.typed);
    LiveWindow w;
    ASSERT_TRUE(w.started);
    w.screen->ActualSizeAction->setChecked(true);  // frames 1:1

    const EveryTurn answer = AnswerRecordDialog(*w.screen, w.Path(c.typed));
    // Frames 1 to 4 recorded: the recording ends there, the live view a frame later.
    bool liveAfterRecording = false;
    const EveryTurn stop([&] {
      if (w.window->Recording() && w.LiveStatus().endsWith(QStringLiteral("recorded: 4")))
        w.screen->RecordAction->trigger();
      if (w.window->Recording() || w.LiveFrames() < 5) return false;
      liveAfterRecording = w.window->LiveViewRunning();
      w.screen->LiveAction->trigger();
      return true;
    });
    w.screen->RecordAction->trigger();  // starts the live view, which runs until stopped

    EXPECT_TRUE(liveAfterRecording);
    w.ExpectEndedCleanly();
    EXPECT_TRUE(w.LiveStatus().startsWith("live view stopped after "))
        << w.LiveStatus().toStdString();
    EXPECT_TRUE(w.screen->statusBar()->currentMessage().startsWith("Recording saved: "))
        << w.screen->statusBar()->currentMessage().toStdString();

    std::vector<Picture> recorded;
    if (c.webp) {
      const recording_test::DecodedAnimation animation =
          recording_test::DecodeWebp(w.fixture->Folder() + "/clip.webp");
      ASSERT_EQ(animation.error, "");
      recorded = animation.frames;
    } else {
      for (int n = 1;; ++n) {
        const QString name = w.Path("clip-%1.png").arg(n, 3, 10, QChar('0'));
        if (!QFile::exists(name)) break;
        std::string error;
        recorded.push_back(recording_test::DecodePng(name.toStdString(), &error));
        EXPECT_EQ(error, "");
      }
    }
    ASSERT_EQ(recorded.size(), 4u);
    for (unsigned n = 1; n <= recorded.size(); ++n)
      EXPECT_TRUE(SamePicture(recorded[n - 1], w.ServedFrame(n))) << "frame " << n;
    EXPECT_EQ(LogLines(*w.window).count("Mobile in BFB mode now."), 1);
    EXPECT_EQ(LogLines(*w.window).back(), "Baudrate restored.");
  }
}

// Each way to end the live view, two frames in; a click on "download the screen" on the way
// is ignored.
TEST(LiveViewWindow, EndsCleanlyWhicheverWayItIsStopped) {
  struct Case {
    const char* name;
    std::function<void(LiveWindow&)> stop;
    const char* status;
  };
  const Case cases[] = {
      {"Live again", [](LiveWindow& w) { w.screen->LiveAction->trigger(); },
       "live view stopped after "},
      {"phone screen closed", [](LiveWindow& w) { w.screen->close(); }, "live view stopped after "},
      {"cancel", [](LiveWindow& w) { QTest::mouseClick(w.window->cmdCancel, Qt::LeftButton); },
       "live view cancelled after "},
      // The main window closes the phone screen window too: a stop.
      {"main window closed", [](LiveWindow& w) { w.window->close(); }, "live view stopped after "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveWindow w;
    ASSERT_TRUE(w.started);
    bool clickedDownload = false;
    const EveryTurn stop([&] {
      if (w.phone->FramesServed() < 2) return false;
      if (!clickedDownload) {
        QTest::mouseClick(w.window->cmdDownloadScreen, Qt::LeftButton);
        clickedDownload = true;
      }
      if (w.phone->FramesServed() < 3) return false;
      c.stop(w);
      return true;
    });
    w.screen->LiveAction->trigger();

    EXPECT_TRUE(clickedDownload);
    w.ExpectEndedCleanly();
    EXPECT_TRUE(w.LiveStatus().startsWith(c.status)) << w.LiveStatus().toStdString();
    const QStringList log = LogLines(*w.window);
    EXPECT_EQ(log.count("Try #0"), 1) << log.join('|').toStdString();
    EXPECT_EQ(log.back(), "Baudrate restored.");
    EXPECT_EQ(BoxTexts(*w.fixture), QStringList{kDisplayTypeBox});
  }
}

// "Keys" during the live view: the keys are pressed between two frames (BFB mode left, the keys
// pressed in AT mode, BFB mode entered again), and the frames after show the screen they led to.
TEST(LiveViewWindow, KeysArePressedBetweenTwoFrames) {
  const auto pictureOf = [](const std::vector<std::uint8_t>& dump) {
    Picture picture;
    PaintDumpText(PixelFormat::kMono,
                  BytesToHex(std::string(reinterpret_cast<const char*>(dump.data()), dump.size())),
                  picture, false);
    return picture;
  };
  WindowFixture fixture;
  phone::PhoneOptions options;
  options.depth = phone::ColorDepth::kBlackWhite;
  options.keypad = true;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  fixture.SetDetectedPorts({phone.DevicePath() + ": virtual phone"});
  TForm1& window = fixture.Open();
  window.show();
  window.cmbColors->setCurrentIndex(0);
  window.ShowPhoneScreen();
  PhoneScreenWindow* screen = window.PhoneScreen();
  screen->KeysAction->trigger();
  const Picture idle = pictureOf(phone.DisplayBuffer());

  unsigned typedAt = 0;
  const EveryTurn drive([&] {
    const unsigned served = phone.FramesServed();
    if (typedAt == 0) {
      if (served < 2) return false;
      QTest::keyClick(screen->View, Qt::Key_7);
      typedAt = served;
      return false;
    }
    if (served < typedAt + 3) return false;
    screen->LiveAction->trigger();
    return true;
  });
  screen->LiveAction->trigger();

  ASSERT_NE(typedAt, 0u);
  const Picture typed = pictureOf(phone.DisplayBuffer());
  EXPECT_FALSE(typed == idle) << "the key did not reach the phone";
  EXPECT_TRUE(window.Image2Picture() == typed);
  EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
  EXPECT_FALSE(fixture.Port().IsOpen());
  EXPECT_FALSE(window.LiveViewRunning());
}

// An image (a saved PNG, the clipboard's) as a picture; a null image gives an empty one.
Picture PictureOf(const QImage& image) {
  Picture picture(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      picture.SetPixel(x, y,
                       {static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                        static_cast<std::uint8_t>(qBlue(p))});
    }
  return picture;
}

// Each frame is painted over the one before, so half-way through frame 3 the picture is the top
// of frame 3 over the bottom of frame 2, a picture the phone never showed. Saved then (the live
// view still running), and saved, copied and shown once the live view was stopped there, the
// picture is frame 2, the last whole frame.
TEST(LiveViewWindow, StoppedMidFrameLeavesTheLastWholeFrame) {
  LiveWindow w;
  ASSERT_TRUE(w.started);
  w.screen->ActualSizeAction->setChecked(true);  // copies and PNG files 1:1
  const QString duringLive = w.Path("during-live.png");
  unsigned readsAtFrame2 = 0;
  unsigned readsAtFrame3 = 0;
  bool stopped = false;
  Picture shownAtStop;
  const EveryTurn stopMidFrame([&] {
    const unsigned served = w.phone->FramesServed();
    if (served == 2 && readsAtFrame2 == 0) readsAtFrame2 = w.phone->MemoryReads();
    if (served == 3 && readsAtFrame3 == 0) readsAtFrame3 = w.phone->MemoryReads();
    if (served < 3 || readsAtFrame2 == 0) return false;
    if (w.phone->MemoryReads() < readsAtFrame3 + (readsAtFrame3 - readsAtFrame2) / 2) return false;
    EXPECT_EQ(served, 3u) << "frame 3 ended before the stop";
    shownAtStop = w.window->Image2Picture();
    // The save dialog's loop runs inside the live view's, half-way through frame 3.
    const EveryTurn answer = AnswerSaveDialog(*w.screen, duringLive);
    w.screen->SavePngAction->trigger();
    w.screen->LiveAction->trigger();
    stopped = true;
    return true;
  });
  w.screen->LiveAction->trigger();

  ASSERT_TRUE(stopped);
  w.ExpectEndedCleanly();
  EXPECT_EQ(w.phone->FramesServed(), 3u);
  const Picture frame2 = w.ServedFrame(2);
  // What the test stands on: frame 3 had changed the picture by the stop.
  ASSERT_FALSE(SamePicture(shownAtStop, frame2)) << "frame 3 is no different from frame 2";
  EXPECT_TRUE(SamePicture(PictureOf(QImage(duringLive)), frame2)) << "saved during the live view";

  EXPECT_TRUE(SamePicture(w.window->Image2Picture(), frame2)) << "the picture shown";
  EXPECT_TRUE(SamePicture(PictureOf(w.screen->View->Image()), frame2)) << "the phone screen";
  const QString png = w.Path("after.png");
  {
    const EveryTurn answer = AnswerSaveDialog(*w.screen, png);
    w.screen->SavePngAction->trigger();
  }
  EXPECT_TRUE(SamePicture(PictureOf(QImage(png)), frame2)) << "PNG";
  const QString bmp = w.Path("after.bmp");
  {
    const EveryTurn answer = AnswerSaveDialog(*w.screen, bmp);
    w.screen->SaveBmpAction->trigger();
  }
  const std::optional<Picture> savedBmp = ReadBmpFile(bmp.toStdString(), nullptr);
  ASSERT_TRUE(savedBmp.has_value());
  EXPECT_TRUE(SamePicture(*savedBmp, frame2)) << "BMP";
  w.screen->CopyAction->trigger();
  EXPECT_TRUE(SamePicture(PictureOf(QApplication::clipboard()->image()), frame2)) << "copy";
}

TEST(LiveViewWindow, LineLostMidLive) {
  LiveWindow w;
  ASSERT_TRUE(w.started);
  const EveryTurn pull([&] {
    if (w.phone->FramesServed() < 2) return false;
    w.phone->Stop();  // the cable pulled
    return true;
  });
  w.screen->LiveAction->trigger();

  EXPECT_FALSE(w.window->LiveViewRunning());
  EXPECT_FALSE(w.screen->LiveAction->isChecked());
  EXPECT_FALSE(w.fixture->Port().IsOpen());
  EXPECT_TRUE(w.LiveStatus().endsWith(": the phone stopped answering"))
      << w.LiveStatus().toStdString();
  // The failure reaches the user once, as for a capture.
  EXPECT_EQ(BoxTexts(*w.fixture), (QStringList{kDisplayTypeBox, "can't read from COM Port"}));
}

// The cable pulled while recording: the frames so far are a file that plays, and the phone
// screen window's status and the log say the recording was cut short, and why, in the words of
// the command line's last line; not "saved".
TEST(LiveViewWindow, ARecordingCutShortSaysSo) {
  phone::PhoneFaults faults;
  faults.hangUpAfterReads = 150;  // a few frames in
  LiveWindow w(faults);
  ASSERT_TRUE(w.started);
  const QString path = w.Path("cut.webp");
  const EveryTurn answer = AnswerRecordDialog(*w.screen, path);
  w.screen->RecordAction->trigger();

  EXPECT_FALSE(w.window->LiveViewRunning());
  EXPECT_FALSE(w.window->Recording());
  EXPECT_FALSE(w.screen->RecordAction->isChecked());
  // The session's words for the pull: the port's first failure, a read or a write as the hang-up
  // met the one or the other.
  const QRegularExpression line(
      QStringLiteral("^recording stopped after (\\d+) frames? \\(\\d+\\.\\d\\d s\\): "
                     "(can't read from|Error sending commands to) COM Port; ") +
      QRegularExpression::escape(path) + QStringLiteral(" holds (those frames|that frame)$"));
  const QString note = w.screen->statusBar()->currentMessage();
  const QRegularExpressionMatch match = line.match(note);
  ASSERT_TRUE(match.hasMatch()) << note.toStdString();
  EXPECT_TRUE(LogLines(*w.window).contains(note)) << LogLines(*w.window).join('|').toStdString();

  const recording_test::DecodedAnimation recorded = recording_test::DecodeWebp(path.toStdString());
  EXPECT_EQ(recorded.error, "");
  EXPECT_EQ(recorded.frames.size(), match.captured(1).toULongLong());
  EXPECT_GE(recorded.frames.size(), 2u);
}

TEST(LiveViewWindow, RefusedWhileACaptureRuns) {
  LiveWindow w;
  ASSERT_TRUE(w.started);
  bool tried = false;
  const EveryTurn tryLive([&] {
    if (!w.window->ScreenshotProgess->isVisible()) return false;
    w.screen->LiveAction->trigger();
    tried = true;
    return true;
  });
  QTest::mouseClick(w.window->cmdDownloadScreen, Qt::LeftButton);

  EXPECT_TRUE(tried);
  EXPECT_FALSE(w.screen->LiveAction->isChecked());
  EXPECT_TRUE(w.screen->statusBar()->currentMessage().startsWith("A capture is running"));
  EXPECT_EQ(w.phone->FramesServed(), 1u);  // the capture's one download
  EXPECT_EQ(LogLines(*w.window).back(), "Baudrate restored.");
}

}  // namespace
