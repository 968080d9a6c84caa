// The main window against its design, its settings file and its serial object: start-up,
// layout, loading and saving, line-setting changes, the error box and the window's front end.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "every_turn.h"
#include "platform/pseudo_terminal.h"
#include "qt_printing.h"
#include "shell/greyable_check_box.h"
#include "shell/phone_screen_window.h"
#include "shell/picture_view.h"
#include "shell/window_front_end.h"
#include "url_catcher.h"
#include "window_fixture.h"

namespace {

// A settings file that keeps the start-up quiet: no first-start message, no tray icon.
constexpr const char* kQuiet = "[Application]\nFirstStart=0\n[Environment]\nTrayIcon=0\n";

// The header comes last, so whatever lines the caller passes fall under [COM Port]. kQuiet ends
// with a line break, which keeps the header on a line of its own; the caller must end its own key
// lines the same way. An empty argument leaves the section without keys, which tests the defaults.
std::string Quiet(const std::string& comPortSection) {
  return std::string(kQuiet) + "[COM Port]\n" + comPortSection;
}

// Tries the widget kinds in turn: labels, then push buttons and check boxes through their common
// base, then group boxes by title. For other kinds the result is a null string, which compares
// equal to the empty text that Layout's table gives its lists, log and progress bar.
QString TextOf(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
  return {};
}

// Keeps the order of the list, so a comparison with the result checks the order of the entries as
// well as their texts.
QStringList EntriesOf(const QComboBox* list) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
  return entries;
}

// The fixed list, COM1 to COM128, that the window offers when port detection is off or has found
// nothing.
QStringList ComList() {
  QStringList entries;
  for (int n = 1; n <= 128; ++n) entries << QStringLiteral("COM%1").arg(n);
  return entries;
}

// Returns the value of the first line whose section and key both match exactly, upper and lower
// case included. A key that is absent gives a marker text instead of an empty string, so a test
// can tell it from a key stored without a value.
std::string Value(const std::vector<SettingsLine>& lines, const std::string& section,
                  const std::string& key) {
  for (const SettingsLine& line : lines) {
    if (line.section == section && line.key == key) return line.value;
  }
  return "<missing>";
}

// Reads the colour the palette asks for, which does not prove that the widget paints with it;
// LooksOfLabels therefore counts the drawn pixels with PixelsOf as well.
QColor TextColour(const QWidget* widget) { return widget->palette().color(QPalette::WindowText); }

// How many pixels of the widget, as drawn, have (nearly) the colour.
int PixelsOf(QWidget* widget, const QColor& colour) {
  // Grabbing renders the widget into a pixmap even when it is not on the screen, so this works
  // before the window is shown.
  const QImage image = widget->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // The distance is the sum of the three channel differences. Against (0, 128, 0), a pixel
      // (20, 140, 20) is 20 + 12 + 20 = 52 away and counts, while (30, 150, 30) is 30 + 22 + 30 =
      // 82 away and does not. The tolerance lets slightly blended edge pixels of the text count
      // too.
      const int distance = std::abs(pixel.red() - colour.red()) +
                           std::abs(pixel.green() - colour.green()) +
                           std::abs(pixel.blue() - colour.blue());
      if (distance < 60) ++count;
    }
  }
  return count;
}

// The helper returns void because a fatal assertion needs that. Such an assertion leaves this
// function alone: the failure is recorded, and the calling test runs on.
void ShowAndWait(QWidget& window) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// A pseudo-terminal whose slave, a real tty, the serial object can open; both ends are closed
// when it goes. SlavePath() is empty when it could not be opened (Error() says why).
class Pty {
 public:
  Pty() : pty_(platform::OpenPseudoTerminal(&error_)) {}
  ~Pty() {
    // When opening failed there are no descriptors to close.
    if (!pty_) return;
    ::close(pty_->slave);
    ::close(pty_->master);
  }
  // The object owns both descriptors; a copy would close the same numbers a second time, perhaps
  // after they had been given to something else.
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  // Tests check this for emptiness before they build a settings file from the path, and print
  // Error() when the check fails.
  std::string SlavePath() const { return pty_ ? pty_->slavePath : std::string(); }
  const std::string& Error() const { return error_; }

 private:
  // Must stay declared before pty_: members are built in the order of their declaration, and the
  // call that initialises pty_ is handed the address of this string.
  std::string error_;
  std::optional<platform::PseudoTerminal> pty_;
};

}  // namespace

namespace {

// The message handler that was in force before the suite, set by SetUpTestSuite.
// DropFixedSizeNotice forwards to it, and TearDownTestSuite installs it again.
QtMessageHandler qtTestHandler = nullptr;

// The offscreen platform cannot pass a fixed size on to a window manager and says so for
// every window; that says nothing about the window.
void DropFixedSizeNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Compares the whole text, so a message that merely contains these words still goes through to
  // the earlier handler.
  if (text == QLatin1String("This plugin does not support propagateSizeHints()")) return;
  qtTestHandler(type, context, text);
}

}  // namespace

// The window tests share one application (tests/support/window_test_main.cpp).
class WindowTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, not before each one. Installing returns the handler
  // that was replaced, and keeping it is what allows messages to be forwarded and the handler to
  // be put back later.
  static void SetUpTestSuite() { qtTestHandler = qInstallMessageHandler(DropFixedSizeNotice); }
  static void TearDownTestSuite() { qInstallMessageHandler(qtTestHandler); }
};

// Fixes the defaults of a start with nothing stored: the boxes shown, the window's place, the
// contents and selection of the lists, the check boxes, the panels and the port's settings.
// FirstCloseWritesEveryKeyInOrder checks how the same defaults are written to the file.
TEST_F(WindowTest, FirstStartWithoutSettingsFile) {
  WindowFixture fixture;
  TForm1& window = fixture.Open();

  // Both boxes came while the window was being created, before it was shown: first the
  // first-start message, then the tray icon's error (no tray on this platform).
  const auto& boxes = fixture.Boxes().Boxes();
  // The size is asserted before the boxes are indexed; a fatal failure here ends the test before
  // it could read past the end.
  ASSERT_EQ(boxes.size(), std::size_t{2});
  ASSERT_EQ(boxes[0].text,
            QStringLiteral("This is the first start of \nTarnvik.\n\nPlease Setup the COM-Port "
                           "Settings."));
  ASSERT_EQ(boxes[0].icon, QMessageBox::Information);
  ASSERT_TRUE(!boxes[0].hadParent);
  ASSERT_EQ(boxes[1].text, QStringLiteral("Cannot Create System Shell Notification Icon."));
  ASSERT_EQ(boxes[1].caption, QStringLiteral("Tarnvik"));
  ASSERT_EQ(boxes[1].icon, QMessageBox::Critical);
  // Opening through the fixture creates the window without showing it. Tests that need a visible
  // window call ShowAndWait themselves.
  ASSERT_TRUE(!window.isVisible());

  ASSERT_EQ(window.pos(), QPoint(100, 100));
  ASSERT_EQ(window.MainMenu->currentWidget(), window.TabSheet5);
  // An entry is the port's name, a colon and a description. The whole entry is what the list, the
  // close button and the port object carry, while the settings file keeps just the name.
  ASSERT_EQ(EntriesOf(window.cmbPort), QStringList{"COM3: \\Device\\Serial0"});
  ASSERT_EQ(window.cmbPort->currentIndex(), 0);
  ASSERT_EQ(EntriesOf(window.cmbBaudrate),
            (QStringList{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200",
                         "230400", "460800", "921600", "1843200", "3686400"}));
  // This is entry 7 counted from 0, which is why the first close stores BaudRate=7. In the same
  // way, data bits "8" is entry 4 of its list.
  ASSERT_EQ(window.cmbBaudrate->currentText(), QStringLiteral("115200"));
  ASSERT_EQ(EntriesOf(window.cmbParity), (QStringList{"none", "even", "odd", "mark", "space"}));
  ASSERT_EQ(window.cmbParity->currentText(), QStringLiteral("none"));
  ASSERT_EQ(EntriesOf(window.cmbStopBits), (QStringList{"1", "1.5", "2"}));
  ASSERT_EQ(window.cmbStopBits->currentText(), QStringLiteral("1"));
  ASSERT_EQ(EntriesOf(window.cmbDataBits), (QStringList{"4", "5", "6", "7", "8"}));
  ASSERT_EQ(window.cmbDataBits->currentText(), QStringLiteral("8"));
  ASSERT_EQ(window.cmbColors->currentIndex(), 0);

  ASSERT_EQ(window.cmbAutoDetectPorts->checkState(), Qt::Checked);
  ASSERT_EQ(window.chkBaudrateAuto->checkState(), Qt::Checked);
  // The baud rate list is off because the "auto" box is checked. The other three lists are off for
  // a different reason: they follow AdvancedMode, which is missing here.
  ASSERT_TRUE(!window.cmbBaudrate->isEnabled());
  ASSERT_TRUE(!window.cmbParity->isEnabled());
  ASSERT_TRUE(!window.cmbStopBits->isEnabled());
  ASSERT_TRUE(!window.cmbDataBits->isEnabled());
  // The box stays checked although the icon could not be created, so the user's wish survives and
  // TrayIcon=1 is stored at the close.
  ASSERT_EQ(window.chkTrayIcon->checkState(), Qt::Checked);
  ASSERT_EQ(window.chkDisplayTypeClear->checkState(), Qt::Unchecked);
  ASSERT_EQ(window.ApplicationTitle(), QStringLiteral("Tarnvik"));
  ASSERT_EQ(window.TrayIcon1->toolTip(), QStringLiteral("Tarnvik"));

  // The panels in their inactive state.
  ASSERT_EQ(window.lblLinkActive->text(), QStringLiteral("connection not active"));
  ASSERT_TRUE(window.cmdClosePort->isHidden());
  ASSERT_EQ(window.cmdClosePort->text(), QStringLiteral("close: COM3: \\Device\\Serial0"));
  ASSERT_EQ(window.lblMobileTyp->text(), QStringLiteral("---"));
  ASSERT_EQ(window.lblMobileSWVersion->text(), QStringLiteral("---"));

  // The tray icon's failure did not keep the port from its settings, the start-up time-outs
  // among them; nothing was opened.
  TATCommand& port = fixture.Port();
  // Configured and open are separate states: the start-up hands the port its settings without
  // touching the device.
  ASSERT_TRUE(port.IsConfigured());
  ASSERT_TRUE(!port.IsOpen());
  ASSERT_EQ(QString::fromStdString(port.PortName()), QStringLiteral("COM3: \\Device\\Serial0"));
  ASSERT_EQ(port.BaudRate(), 115200);
  ASSERT_EQ(port.DataBits(), 8);
  ASSERT_EQ(QString::fromStdString(port.StopBits()), QStringLiteral("1"));
  ASSERT_EQ(QString::fromStdString(port.Parity()), QStringLiteral("none"));
  ASSERT_TRUE(port.Timeouts() == kStartupTimeouts);
  ASSERT_TRUE(!window.Ui().CancelRequested());
}

TEST_F(WindowTest, FirstCloseWritesEveryKeyInOrder) {
  WindowFixture fixture;
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  fixture.Close();
  // Closing also raises the cancel request, though no capture was started here. The window object
  // is still there to be asked after the close.
  ASSERT_TRUE(window.Ui().CancelRequested());

  // The lists are stored as entry numbers, not as their texts; the port is the exception and is
  // stored by name, "COM3" out of "COM3: \\Device\\Serial0". FirstStart is written as 0, which
  // silences the message at the next start.
  const std::vector<SettingsLine> expected = {
      {"Application", "Top", "100"},
      {"Application", "Left", "100"},
      {"Application", "FirstStart", "0"},
      {"COM Port", "COMPortNumber", "COM3"},
      {"COM Port", "BaudRate", "7"},
      {"COM Port", "AutoBaudRate", "1"},
      {"COM Port", "Parity", "0"},
      {"COM Port", "DataBits", "4"},
      {"COM Port", "StopBits", "0"},
      {"COM Port", "AutoDetect", "1"},
      {"Environment", "TrayIcon", "1"},
      {"Environment", "lastColors", "0"},
      {"Screenshot", "UseClearDisplay", "0"},
      {"Phone Screen", "Zoom", "4"},
  };
  const auto written = fixture.ReadSettings();
  // Comparing the sizes first keeps the loop within both vectors and also catches a surplus line
  // at the end, which the loop would not notice.
  ASSERT_EQ(written.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(written[i] == expected[i]) << qPrintable(
        QStringLiteral("line %1: [%2] %3=%4")
            .arg(i)
            .arg(QString::fromStdString(written[i].section), QString::fromStdString(written[i].key),
                 QString::fromStdString(written[i].value)));
  }

  // The next start shows no first-start message.
  WindowFixture again;
  // The second window must be given the first one's file before it opens, since the file is read
  // while the window is created. The first fixture is declared earlier and so outlives this one.
  again.SetSettingsPath(fixture.SettingsPath());
  again.Open();
  // Looks for the one message instead of expecting no box: the stored file has TrayIcon=1, so the
  // tray icon's error may still appear on this platform.
  for (const ShownBox& box : again.Boxes().Boxes()) {
    ASSERT_TRUE(!box.text.startsWith(QStringLiteral("This is the first start")));
  }
}

// Saving updates the file and does not replace it: AdvancedMode and the [Display Typ] entries, for
// which the window writes no value of its own, must come through unchanged beside the two settings
// altered here.
TEST_F(WindowTest, SaveKeepsKeysItNeverWrites) {
  WindowFixture fixture(
      "[COM Port]\nAdvancedMode=1\nBaudRate=3\n[Display Typ]\n0A=4096\n1F=256\n"
      "[Application]\nFirstStart=0\n[Environment]\nTrayIcon=0\n");
  TForm1& window = fixture.Open();
  window.cmbColors->setCurrentIndex(2);
  window.chkDisplayTypeClear->setCheckState(Qt::Checked);
  fixture.Close();

  const auto written = fixture.ReadSettings();
  ASSERT_EQ(QString::fromStdString(Value(written, "COM Port", "AdvancedMode")),
            QStringLiteral("1"));
  ASSERT_EQ(QString::fromStdString(Value(written, "Display Typ", "0A")), QStringLiteral("4096"));
  ASSERT_EQ(QString::fromStdString(Value(written, "Display Typ", "1F")), QStringLiteral("256"));
  ASSERT_EQ(QString::fromStdString(Value(written, "COM Port", "BaudRate")), QStringLiteral("3"));
  ASSERT_EQ(QString::fromStdString(Value(written, "Environment", "lastColors")),
            QStringLiteral("2"));
  ASSERT_EQ(QString::fromStdString(Value(written, "Screenshot", "UseClearDisplay")),
            QStringLiteral("1"));
}

// Compares the window with a table of its design: class, parent, place, text, and whether the
// widget is hidden or enabled. Widgets are found by object name, so renaming an object breaks its
// row.
TEST_F(WindowTest, Layout) {
  struct Row {
    const char* name;
    const char* kind;
    const char* parent;
    QRect place;
    const char* text;
    bool hidden;
    bool enabled;
  };
  // Gives a rectangle without a size, the mark for a label that sizes itself: its corner is
  // checked below, but not its extent.
  const auto at = [](int left, int top) { return QRect(left, top, 0, 0); };
  const Row rows[] = {
      {"MainMenu", "QTabWidget", "Form1", {8, 8, 441, 345}, "", false, true},
      {"GroupBox10", "QGroupBox", "Form1", {8, 360, 201, 73}, "Connection", false, true},
      {"GroupBox11", "QGroupBox", "Form1", {216, 360, 145, 73}, "Info", false, true},
      {"Label20", "QLabel", "Form1", {305, 440, 136, 13}, "by the Tarnvik developers", false, true},
      {"OmbrelLink",
       "OverstrikeLabel",
       "Form1",
       {224, 456, 217, 13},
       "please visit: Ombrel",
       false,
       true},
      {"Label2", "QLabel", "TabSheet5", at(8, 8),
       "Select the color depth of your mobile here:", false, true},
      {"cmbColors", "QComboBox", "TabSheet5", {8, 24, 233, 21}, "", false, true},
      {"txtLog", "QPlainTextEdit", "TabSheet5", {8, 48, 417, 121}, "", false, true},
      {"ScreenshotProgess", "QProgressBar", "TabSheet5", {8, 176, 417, 17}, "", true, true},
      {"cmdDownloadScreen",
       "QPushButton",
       "TabSheet5",
       {176, 200, 249, 49},
       "download the screen",
       false,
       true},
      {"cmdCancel", "QPushButton", "TabSheet5", {176, 256, 249, 49}, "cancel", true, true},
      {"Shape2", "OutlineShape", "TabSheet5", {7, 207, 103, 82}, "", false, true},
      {"Image2", "PictureView", "TabSheet5", {8, 208, 101, 80}, "", false, true},
      {"Label1", "QLabel", "TabSheet5", at(8, 296), "Tip: right click to save picture", false,
       true},
      {"lblBFBmode", "OverstrikeLabel", "TabSheet5", at(568, 8), "bfb mode offline", true, true},
      {"GroupBox1", "QGroupBox", "TabSheet7", {8, 8, 345, 177}, "COM Port Settings", false, true},
      {"Label29", "QLabel", "GroupBox1", at(8, 24), "Port:", false, true},
      {"cmbPort", "QComboBox", "GroupBox1", {64, 24, 265, 21}, "", false, true},
      {"cmbAutoDetectPorts",
       "GreyableCheckBox",
       "GroupBox1",
       {184, 48, 145, 17},
       "auto detect COM Ports",
       false,
       true},
      {"Label30", "QLabel", "GroupBox1", at(8, 72), "Baudrate:", false, true},
      {"cmbBaudrate", "QComboBox", "GroupBox1", {64, 72, 209, 21}, "", false, false},
      {"chkBaudrateAuto", "GreyableCheckBox", "GroupBox1", {280, 72, 41, 17}, "auto", false, false},
      {"Label31", "QLabel", "GroupBox1", at(8, 96), "Parity:", false, true},
      {"cmbParity", "QComboBox", "GroupBox1", {64, 96, 265, 21}, "", false, false},
      {"Label33", "QLabel", "GroupBox1", at(8, 120), "Stopbits:", false, true},
      {"cmbStopBits", "QComboBox", "GroupBox1", {64, 120, 265, 21}, "", false, false},
      {"Label32", "QLabel", "GroupBox1", at(8, 144), "Databits:", false, true},
      {"cmbDataBits", "QComboBox", "GroupBox1", {64, 144, 265, 21}, "", false, false},
      {"GroupBox20", "QGroupBox", "TabSheet7", {8, 192, 105, 41}, "Tray Icon", false, true},
      {"chkTrayIcon",
       "GreyableCheckBox",
       "GroupBox20",
       {8, 16, 89, 17},
       "use tray icon",
       false,
       true},
      {"GroupBox2",
       "QGroupBox",
       "TabSheet7",
       {120, 192, 185, 41},
       "256 colors display",
       false,
       true},
      {"chkDisplayTypeClear",
       "GreyableCheckBox",
       "GroupBox2",
       {8, 16, 129, 17},
       "Use Clear Display",
       false,
       true},
      {"Image1", "QLabel", "TabSheet1", {4, 8, 414, 190}, "", false, true},
      {"cmdClosePort",
       "QPushButton",
       "GroupBox10",
       {8, 16, 185, 25},
       "close: COM3: \\Device\\Serial0",
       true,
       true},
      {"lblLinkActive", "OverstrikeLabel", "GroupBox10", at(7, 52), "connection not active", false,
       true},
      {"Label6", "QLabel", "GroupBox11", at(8, 16), "Typ:", false, true},
      {"lblMobileTyp", "QLabel", "GroupBox11", at(40, 16), "---", false, true},
      {"Label22", "QLabel", "GroupBox11", at(8, 32), "SW Version:", false, true},
      {"lblMobileSWVersion", "QLabel", "GroupBox11", at(72, 32), "---", false, true},
      {"cmdRereadPhoneInfo", "QPushButton", "GroupBox11", {8, 48, 129, 17}, "read", false, true},
      {"cmdStartBFB", "QPushButton", "Form1", {472, 8, 75, 25}, "start BFB", false, true},
      {"cmdQuitBFB", "QPushButton", "Form1", {472, 40, 75, 25}, "Quit BFB", false, true},
      {"Button1", "QPushButton", "Form1", {560, 8, 81, 25}, "redirect disp", false, true},
      {"Button2", "QPushButton", "Form1", {560, 36, 75, 25}, "restore disp", false, true},
      {"Button7", "QPushButton", "Form1", {560, 64, 75, 25}, "Ping", false, true},
      {"Button8", "QPushButton", "Form1", {560, 96, 75, 25}, "BFB Opened?", false, true},
      {"Button9", "QPushButton", "Form1", {560, 128, 75, 25}, "DisplayType?", false, true},
      {"Button3", "QPushButton", "Form1", {560, 160, 75, 25}, "HighSpeed", false, true},
      {"cmdGetDispBufferAddress",
       "QPushButton",
       "Form1",
       {480, 192, 153, 25},
       "Get Display Buffer Address",
       false,
       true},
  };
  // One window serves every row: the design is the same each time.
  WindowFixture fixture(nullptr);
  TForm1& window = fixture.Open();
  for (const Row& row : rows) {
    // Adds the row's name to the message of any assertion that fails within this pass; most of
    // them would otherwise show two values and no widget.
    SCOPED_TRACE(row.name);
    const QString name(row.name), kind(row.kind), parent(row.parent), text(row.text);
    const QRect place = row.place;
    const bool hidden = row.hidden, enabled = row.enabled;
    auto* widget = window.findChild<QWidget*>(name);
    ASSERT_TRUE(widget != nullptr) << qPrintable(name);
    // The class name comes from Qt's meta-object. A widget class that lacked Q_OBJECT would report
    // its base class here and fail its row.
    ASSERT_EQ(QString(widget->metaObject()->className()), kind);
    ASSERT_EQ(widget->parentWidget()->objectName(), parent);
    // A row made by at() has width and height 0, which counts as empty. A row such as {8, 24, 233,
    // 21} takes the other branch and must match in all four numbers.
    if (place.size().isEmpty()) {
      ASSERT_EQ(widget->pos(), place.topLeft());
    } else {
      ASSERT_EQ(widget->geometry(), place);
    }
    ASSERT_EQ(TextOf(widget), text);
    // Asks isHidden and not isVisible: the window has not been shown, so no child is visible yet,
    // while isHidden still tells which ones were hidden on purpose.
    ASSERT_EQ(widget->isHidden(), hidden);
    ASSERT_EQ(widget->isEnabled(), enabled);
  }
}

// Checks the window's fixed look: title, size, font, tab names and list entries, then the colour
// and weight of the labels, both as set and as drawn.
TEST_F(WindowTest, LooksOfLabels) {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();

  ASSERT_EQ(window.windowTitle(), QStringLiteral("Tarnvik v1.0.2.0"));
  ASSERT_EQ(window.size(), QSize(462, 484));
  // Equal minimum and maximum sizes are what make the window's size fixed; the absent maximise
  // button goes with that.
  ASSERT_EQ(window.minimumSize(), window.maximumSize());
  ASSERT_TRUE(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
  ASSERT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  // Wine's "MS Sans Serif" (fonts-wine): 11 pixels above the base line, 13 a line.
  ASSERT_EQ(QFontInfo(window.font()).family(), QStringLiteral("MS Sans Serif"));
  // The design's places are in pixels, so they hold for a font of these measures. With another
  // font the self-sizing labels would change their extents and TextsFitTheirBoxes could fail.
  ASSERT_EQ(QFontMetrics(window.font()).ascent(), 11);
  ASSERT_EQ(QFontMetrics(window.font()).height(), 13);
  ASSERT_EQ(window.MainMenu->count(), 3);
  ASSERT_EQ(window.MainMenu->tabText(0), QStringLiteral("make an screenshot"));
  ASSERT_EQ(window.MainMenu->tabText(1), QStringLiteral("setup"));
  ASSERT_EQ(window.MainMenu->tabText(2), QStringLiteral("about"));
  ASSERT_EQ(window.MainMenu->widget(2), window.TabSheet1);
  ASSERT_EQ(EntriesOf(window.cmbColors),
            (QStringList{"(black / white) (101 * 80)", "256 (101 * 80) (S55)",
                         "4096 (101 * 80) (SL55, M55, A60, C60, ...)"}));
  ASSERT_EQ(window.Image1->pixmap().size(), QSize(414, 190));
  // Taking the first size by value() gives an invalid size when the icon has none, so the
  // comparison fails instead of the program stopping on an empty list.
  ASSERT_EQ(window.windowIcon().availableSizes().value(0), QSize(48, 48));
  ASSERT_EQ(window.ScreenshotProgess->minimum(), 0);
  ASSERT_EQ(window.ScreenshotProgess->maximum(), 100);
  ASSERT_EQ(window.SaveBitmap1->text(), QStringLiteral("Save Bitmap"));
  ASSERT_EQ(window.SavePictureDialog1, nullptr);  // made at the first "Save Bitmap"
  // Calling the accessor creates the dialog, so the check that the pointer is still null has to
  // stand before this line.
  ASSERT_EQ(window.SavePictureDialog()->defaultSuffix(), QStringLiteral("bmp"));
  ASSERT_EQ(window.SavePictureDialog()->nameFilters(), QStringList{"Bitmaps (*.bmp)"});

  const struct {
    QWidget* label;
    QColor colour;
    bool bold;
  } looks[] = {
      {window.Label2, QColor(0, 128, 0), false},
      {window.Label1, QColor(0, 128, 0), false},
      {window.lblBFBmode, QColor(255, 0, 0), true},
      {window.Label20, QColor(0, 0, 255), false},
      {window.OmbrelLink, QColor(0, 0, 255), true},
      {window.lblLinkActive, QColor(255, 0, 0), true},
      {window.lblMobileTyp, window.palette().color(QPalette::WindowText), false},
  };
  for (const auto& look : looks) {
    const QString name = look.label->objectName();
    // First the colour the label is set to, then, through the pixel count below, the colour it is
    // really painted in.
    ASSERT_EQ(TextColour(look.label), look.colour);
    ASSERT_EQ(look.label->font().bold(), look.bold);
    // As drawn: in its colour, and bold ones with more ink than the same text drawn regular.
    const int ink = PixelsOf(look.label, look.colour);
    ASSERT_TRUE(ink > 0) << qPrintable(name);
    if (look.bold) {
      // A plain label with the same text, palette and font size but no bold serves as the measure:
      // bold strokes must cover more pixels than these do.
      QLabel regular(TextOf(look.label));
      regular.setPalette(look.label->palette());
      QFont font = look.label->font();
      font.setBold(false);
      regular.setFont(font);
      // Without this the unshown label would keep a default size unrelated to its text, and the
      // two pixel counts could not be compared.
      regular.adjustSize();
      ASSERT_TRUE(ink > PixelsOf(&regular, look.colour)) << qPrintable(name);
    }
  }
  ASSERT_EQ(window.OmbrelLink->cursor().shape(), Qt::PointingHandCursor);
  // The alignment value also holds the vertical part, so the mask is needed before comparing it
  // with a horizontal flag.
  ASSERT_EQ(window.Label20->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  ASSERT_EQ(window.OmbrelLink->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// Measures the texts with the widgets' own fonts and styles and compares them with the fixed
// widths of the design, so that a longer caption, list entry or other font shows up here and not
// as a cut-off text on the screen.
TEST_F(WindowTest, TextsFitTheirBoxes) {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();

  // The save dialog's own controls are Qt's, not the design's.
  const auto designed = [&window](const QWidget* widget) {
    // With no dialog made yet there is nothing to leave out, so every widget counts as designed;
    // the null check also guards the call after it.
    return window.SavePictureDialog1 == nullptr || !window.SavePictureDialog1->isAncestorOf(widget);
  };
  for (auto* button : window.findChildren<QPushButton*>()) {
    if (!designed(button)) continue;
    // Four pixels are added to the text's width for the button's edges. A caption 70 pixels wide
    // needs 74 and fits a button of 75; one of 72 needs 76 and does not.
    const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 4;
    ASSERT_TRUE(needed <= button->width()) << qPrintable(button->objectName());
  }
  for (auto* box : window.findChildren<GreyableCheckBox*>()) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    // A check box needs room for its indicator, the gap after it and the text. The first two come
    // from the style, so the sum follows the style in use and not a fixed number.
    const int needed = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
                       box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box) +
                       QFontMetrics(box->font()).horizontalAdvance(box->text());
    ASSERT_TRUE(needed <= box->width()) << qPrintable(box->objectName());
  }
  for (QLabel* label : {window.Label20, window.OmbrelLink}) {
    const QFontMetrics metrics(label->font());
    ASSERT_TRUE(metrics.horizontalAdvance(label->text()) <= label->width())
        << qPrintable(label->objectName());
    ASSERT_TRUE(metrics.height() <= label->height()) << qPrintable(label->objectName());
  }
  // The link label grows underlined while the pointer is on it; it must still fit.
  window.OmbrelLinkMouseEnter(window.OmbrelLink);
  // Measured again after the enter handler has run, because the label's font is now a different
  // one.
  ASSERT_TRUE(
      QFontMetrics(window.OmbrelLink->font()).horizontalAdvance(window.OmbrelLink->text()) <=
      window.OmbrelLink->width());
  for (auto* list : window.findChildren<QComboBox*>()) {
    if (!designed(list)) continue;
    QStyleOptionComboBox option;
    option.initFrom(list);
    // The part of the list that shows the text, without the arrow button. It is worked out from
    // the option's rectangle, which initFrom has filled from the widget.
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list);
    for (int i = 0; i < list->count(); ++i) {
      ASSERT_TRUE(QFontMetrics(list->font()).horizontalAdvance(list->itemText(i)) <= field.width())
          << qPrintable(list->objectName() + ": " + list->itemText(i));
    }
  }
  // Self-sizing labels stay inside their parents.
  for (auto* label : window.findChildren<QLabel*>()) {
    if (label == window.lblBFBmode) continue;  // lies beyond the page's edge by design
    // right() is the last column inside the label, hence the strict comparison. A label at 8 that
    // is 100 wide ends at 107 and just fits a parent of 108.
    ASSERT_TRUE(label->geometry().right() < label->parentWidget()->width())
        << qPrintable(label->objectName());
  }
}

// The hidden setting AdvancedMode unlocks the parity, stop bits and data bits lists. Any of the
// non-zero numbers tried here does it, hexadecimal included; a text that is no number counts like
// a missing key.
TEST_F(WindowTest, AdvancedMode) {
  struct Row {
    const char* name;
    QString line;
    bool enabled;
  };
  const Row rows[] = {{"1", "AdvancedMode=1\n", true},
                      {"other non-zero", "AdvancedMode=7\n", true},
                      {"hexadecimal", "AdvancedMode=0x10\n", true},
                      {"0", "AdvancedMode=0\n", false},
                      {"missing", "", false},
                      {"no number", "AdvancedMode=yes\n", false}};
  for (const auto& [name, line, enabled] : rows) {
    SCOPED_TRACE(name);
    WindowFixture fixture(Quiet(line.toStdString()).c_str());
    TForm1& window = fixture.Open();
    ASSERT_EQ(window.cmbParity->isEnabled(), enabled);
    ASSERT_EQ(window.cmbStopBits->isEnabled(), enabled);
    ASSERT_EQ(window.cmbDataBits->isEnabled(), enabled);
  }
}

// The "auto" box has three states with separate effects on the list and on the capture. Greyed is
// the odd one: the list is disabled as if checked, yet AutoBaudRate() says false, since that asks
// for a full check.
TEST_F(WindowTest, AutoBaudRate) {
  struct Row {
    const char* name;
    int stored;
    int state;
    bool listEnabled;
    bool autoForTheCore;
  };
  const Row rows[] = {{"unchecked", 0, int(Qt::Unchecked), true, false},
                      {"checked", 1, int(Qt::Checked), false, true},
                      {"greyed", 2, int(Qt::PartiallyChecked), false, false},
                      {"out of range: the default", 9, int(Qt::Checked), false, true}};
  for (const auto& [name, stored, state, listEnabled, autoForTheCore] : rows) {
    SCOPED_TRACE(name);
    WindowFixture fixture(Quiet("AutoBaudRate=" + std::to_string(stored) + "\n").c_str());
    TForm1& window = fixture.Open();
    ASSERT_EQ(int(window.chkBaudrateAuto->checkState()), state);
    ASSERT_EQ(window.cmbBaudrate->isEnabled(), listEnabled);
    ASSERT_EQ(window.Ui().AutoBaudRate(), autoForTheCore);
    fixture.Close();
    // The file's numbers are not Qt's: the file has 1 for checked and 2 for greyed, whereas Qt
    // counts PartiallyChecked as 1 and Checked as 2. The stored 9 is replaced by the default while
    // loading and so is written back as 1.
    ASSERT_EQ(Value(fixture.ReadSettings(), "COM Port", "AutoBaudRate"),
              std::to_string(state == Qt::PartiallyChecked ? 2
                             : state == Qt::Checked        ? 1
                                                           : 0));
  }
}

// Covers where the port list comes from. Detected ports are taken in the order found; with
// detection off, or greyed, the search is not run at all; a search that finds nothing shows an
// error, unticks the box and falls back to the fixed list.
TEST_F(WindowTest, PortList) {
  struct Row {
    const char* name;
    QString autoDetect;
    QStringList detected;
    QStringList entries;
    int enumerations;
    bool failureMessage;
    QString saved;
  };
  const QStringList two = {"/dev/ttyUSB0: FT232R USB UART", "virtual phone: /dev/pts/3"};
  const Row rows[] = {{"detected", "", two, two, 1, false, "1"},
                      {"nothing found", "", QStringList(), ComList(), 1, true, "0"},
                      {"turned off", "AutoDetect=0\n", two, ComList(), 0, false, "0"},
                      {"greyed counts as off", "AutoDetect=2\n", two, ComList(), 0, false, "2"}};
  for (const auto& [name, autoDetect, detected, entries, enumerations, failureMessage, saved] :
       rows) {
    SCOPED_TRACE(name);

    std::vector<std::string> ports;
    for (const QString& port : detected) ports.push_back(port.toStdString());
    WindowFixture fixture(Quiet(autoDetect.toStdString()).c_str(), ports);
    TForm1& window = fixture.Open();

    // Counting the searches shows that a setting of 0 or 2 avoids the search altogether, rather
    // than running it and ignoring its result.
    ASSERT_EQ(fixture.EnumerateCalls(), enumerations);
    ASSERT_EQ(EntriesOf(window.cmbPort), entries);
    ASSERT_EQ(window.cmbPort->currentIndex(), 0);
    const auto& boxes = fixture.Boxes().Boxes();
    // The quiet settings suppress the start-up's other boxes, so the exact count belongs to the
    // detection message alone.
    ASSERT_EQ(boxes.size(), std::size_t(failureMessage ? 1 : 0));
    if (failureMessage) {
      ASSERT_EQ(boxes[0].text,
                QStringLiteral("Autodetection of the COM-Ports failed. \nAutodetection now turned "
                               "off. Reactivate it\nin the COM Port Setup. \n\nCOM1...COM128 will "
                               "be shown as possible \nCOM-Ports. Please select the right one."));
      ASSERT_EQ(boxes[0].icon, QMessageBox::Critical);
      ASSERT_EQ(window.cmbAutoDetectPorts->checkState(), Qt::Unchecked);
    }
    fixture.Close();
    // After a failed search the box was unticked, so 0 is stored and the next start does not
    // search again. A greyed box is left as it was and stored as 2.
    ASSERT_EQ(QString::fromStdString(Value(fixture.ReadSettings(), "COM Port", "AutoDetect")),
              saved);
  }
}

// The stored name must match an entry's whole name, not its beginning. For "/dev/ttyUSB1" the list
// holds ttyUSB10 first, which a search by prefix would pick wrongly. A name that is not found, or
// is empty, selects the first entry, and that entry's name is then saved.
TEST_F(WindowTest, StoredPortIsSelected) {
  struct Row {
    const char* name;
    QString stored;
    QStringList detected;  // empty: the fixed list
    QString selected;
    QString saved;
  };
  const QStringList usb = {"/dev/ttyUSB10: USB serial B", "/dev/ttyUSB1: USB serial A"};
  const Row rows[] = {
      {"COM12, not COM120", "COM12", QStringList(), "COM12", "COM12"},
      {"COM1", "COM1", QStringList(), "COM1", "COM1"},
      {"detected entry", "COM3", QStringList{"COM1: a", "COM3: \\Device\\Serial2"},
       "COM3: \\Device\\Serial2", "COM3"},
      {"a name that begins another", "/dev/ttyUSB1", usb, "/dev/ttyUSB1: USB serial A",
       "/dev/ttyUSB1"},
      {"not in the list: the first", "COM200", QStringList(), "COM1", "COM1"},
      {"empty: the first", "", usb, "/dev/ttyUSB10: USB serial B", "/dev/ttyUSB10"}};
  for (const auto& [name, stored, detected, selected, saved] : rows) {
    SCOPED_TRACE(name);

    std::vector<std::string> ports;
    for (const QString& port : detected) ports.push_back(port.toStdString());
    // Rows without detected ports want the fixed list. Detection is switched off for them, as a
    // search that finds nothing would reach the same list by way of the error message.
    const std::string autoDetect = detected.isEmpty() ? "AutoDetect=0\n" : "";
    WindowFixture fixture(
        Quiet(autoDetect + "COMPortNumber=" + stored.toStdString() + "\n").c_str(), ports);
    TForm1& window = fixture.Open();
    ASSERT_EQ(window.cmbPort->currentText(), selected);
    ASSERT_EQ(QString::fromStdString(fixture.Port().PortName()), selected);
    ASSERT_EQ(window.cmdClosePort->text(), "close: " + selected);
    fixture.Close();
    ASSERT_EQ(QString::fromStdString(Value(fixture.ReadSettings(), "COM Port", "COMPortNumber")),
              saved);
  }
}

// Stored entry numbers outside a list leave it without a selection: BaudRate=20 is past the 13
// rates and StopBits=3 past the last entry, 2. The port then gets 9600 baud and 8 data bits, but
// empty texts for stop bits and parity.
TEST_F(WindowTest, UnselectedListsFallBack) {
  WindowFixture fixture(
      Quiet("AdvancedMode=1\nBaudRate=20\nDataBits=-1\nStopBits=3\nParity=5\n").c_str());
  // Fills the port with values the window would not choose, so the checks below prove that opening
  // the window has set them anew.
  fixture.Port().SetPortSettings("x", 1, 1, "x", "x", {9, 9, 9, 9, 9});
  TForm1& window = fixture.Open();
  for (QComboBox* list :
       {window.cmbBaudrate, window.cmbDataBits, window.cmbStopBits, window.cmbParity}) {
    ASSERT_EQ(list->currentIndex(), -1);
  }
  TATCommand& port = fixture.Port();
  ASSERT_EQ(port.BaudRate(), 9600);
  ASSERT_EQ(port.DataBits(), 8);
  ASSERT_EQ(QString::fromStdString(port.StopBits()), QString());
  ASSERT_EQ(QString::fromStdString(port.Parity()), QString());
  ASSERT_EQ(QString::fromStdString(window.Ui().BaudRateText()), QString());
  fixture.Close();
  const auto written = fixture.ReadSettings();
  // The missing selection is saved as -1, which loads as no selection again; the fallback values
  // used for the port do not find their way into the file.
  for (const char* key : {"BaudRate", "DataBits", "StopBits", "Parity"}) {
    ASSERT_EQ(QString::fromStdString(Value(written, "COM Port", key)), QStringLiteral("-1"));
  }
}

// Positions are read in decimal or hexadecimal, 0x64 being 100, and a negative one is taken as it
// is, without moving the window back onto the screen. They are written in decimal.
TEST_F(WindowTest, WindowPositionAsStored) {
  WindowFixture fixture(
      "[Application]\nFirstStart=0\nTop=0x64\nLeft=-30\n[Environment]\nTrayIcon=0\n");
  TForm1& window = fixture.Open();
  ASSERT_EQ(window.pos(), QPoint(-30, 100));
  window.move(12, 34);
  fixture.Close();
  const auto written = fixture.ReadSettings();
  ASSERT_EQ(QString::fromStdString(Value(written, "Application", "Top")), QStringLiteral("34"));
  ASSERT_EQ(QString::fromStdString(Value(written, "Application", "Left")), QStringLiteral("12"));
}

// A pick made by the user in one of the line-setting lists closes the port, gives it the new
// settings with the start-up time-outs, and puts the panels back to inactive. A real tty is
// needed, because the port has to be open for its closing to be seen.
TEST_F(WindowTest, UserPickReconfiguresPortAndResetsPanels) {
  Pty pty;
  ASSERT_TRUE(!pty.SlavePath().empty()) << pty.Error();
  const std::string entry = pty.SlavePath() + ": test line";
  // Both settings are needed for the key presses below: AutoBaudRate=0 enables the baud rate list
  // and AdvancedMode=1 the other three. A disabled list would take neither the focus nor the key.
  WindowFixture fixture(
      Quiet("AutoBaudRate=0\nAdvancedMode=1\nCOMPortNumber=" + pty.SlavePath() + "\n").c_str(),
      {entry, "COM1"});
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  TATCommand& port = fixture.Port();

  // A port in use, with the exchange time-outs in force, and the panels active.
  ASSERT_TRUE(port.OpenPort());
  // Moves the time-outs away from their start-up values; otherwise the later check for
  // kStartupTimeouts would pass even if the pick had not reset them.
  ASSERT_TRUE(port.SetTimeouts(kExchangeTimeouts));
  window.Ui().ShowLinkActive();
  window.Ui().SetModelCaption("S55");
  window.Ui().SetVersionCaption("21");
  ASSERT_TRUE(!window.cmdClosePort->isHidden());
  ASSERT_EQ(window.lblLinkActive->text(), QStringLiteral("connection active"));
  ASSERT_EQ(TextColour(window.lblLinkActive), QColor(0, 128, 0));

  // The user picks the next baud rate with the arrow key.
  window.MainMenu->setCurrentWidget(window.TabSheet7);
  // The setup page has to be the current one before this, since a widget on a hidden page cannot
  // hold the focus.
  window.cmbBaudrate->setFocus();
  QTest::keyClick(window.cmbBaudrate, Qt::Key_Down);
  ASSERT_EQ(window.cmbBaudrate->currentText(), QStringLiteral("230400"));

  ASSERT_TRUE(!port.IsOpen());
  ASSERT_EQ(QString::fromStdString(port.PortName()), QString::fromStdString(entry));
  ASSERT_EQ(port.BaudRate(), 230400);
  ASSERT_TRUE(port.Timeouts() == kStartupTimeouts);
  ASSERT_TRUE(window.cmdClosePort->isHidden());
  ASSERT_EQ(window.lblLinkActive->text(), QStringLiteral("connection not active"));
  ASSERT_EQ(TextColour(window.lblLinkActive), QColor(255, 0, 0));
  ASSERT_EQ(window.lblMobileTyp->text(), QStringLiteral("---"));
  ASSERT_EQ(window.lblMobileSWVersion->text(), QStringLiteral("---"));

  // Each of the other lists does the same; the port list also renames the close button.
  // (The stop bits go from "1.5", chosen in code, to "2": a pty refuses 1.5 stop bits.)
  const struct {
    QComboBox* list;
    int startAt;
    Qt::Key key;
    // A function and not a stored text, because the port must be asked after the key press; a
    // value taken while the table is built would be the old one.
    std::function<QString()> stored;
  } lists[] = {
      {window.cmbParity, 0, Qt::Key_Down, [&] { return QString::fromStdString(port.Parity()); }},
      {window.cmbStopBits, 1, Qt::Key_Down,
       [&] { return QString::fromStdString(port.StopBits()); }},
      {window.cmbDataBits, 4, Qt::Key_Up, [&] { return QString::number(port.DataBits()); }},
      {window.cmbPort, 0, Qt::Key_Down, [&] { return QString::fromStdString(port.PortName()); }},
  };
  // The order of the table matters: the port list comes last, because picking "COM1" there makes
  // the port leave the pseudo-terminal, and OpenPort could no longer reopen the line for a further
  // entry.
  for (const auto& item : lists) {
    // The previous pick has closed the port, so it is opened again to make the next closing
    // visible.
    ASSERT_TRUE(port.OpenPort());
    // Choosing in code runs no handler, so the port stays open until the key press. Data bits, for
    // example, start at entry 4, "8", and the Up key moves to entry 3, "7".
    item.list->setCurrentIndex(item.startAt);
    item.list->setFocus();
    QTest::keyClick(item.list, item.key);
    ASSERT_EQ(item.stored(), item.list->currentText());
    ASSERT_TRUE(!port.IsOpen()) << qPrintable(item.list->objectName());
  }
  ASSERT_EQ(window.cmdClosePort->text(), QStringLiteral("close: COM1"));
  ASSERT_TRUE(fixture.Boxes().Boxes().empty());
}

// The lists react to picks by the user, not to changes made by the program: entry 2 is 4800 baud,
// yet the port keeps 115200. Loading the settings can therefore fill the lists without
// reconfiguring the port at each step.
TEST_F(WindowTest, SelectionInCodeRunsNoHandler) {
  WindowFixture fixture(Quiet("AutoBaudRate=0\n").c_str());
  TForm1& window = fixture.Open();
  window.cmbBaudrate->setCurrentIndex(2);
  window.cmbPort->setCurrentIndex(0);
  ASSERT_EQ(fixture.Port().BaudRate(), 115200);

  // A state set in code, though, runs the "auto" box's handler.
  window.chkBaudrateAuto->setCheckState(Qt::PartiallyChecked);
  ASSERT_TRUE(!window.cmbBaudrate->isEnabled());
  window.chkBaudrateAuto->setCheckState(Qt::Unchecked);
  ASSERT_TRUE(window.cmbBaudrate->isEnabled());
}

// The developer buttons lie to the right of the visible window, from x = 472 in a window 462 wide,
// so they are out of the mouse's reach; the keyboard still gets to them. The order is that of the
// tab chain, which does not follow their places.
TEST_F(WindowTest, TabReachesDeveloperButtons) {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  window.show();
  window.activateWindow();
  // The application has a focus widget only while one of its windows is active, so the wait must
  // come before the first look at the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  window.cmdRereadPhoneInfo->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), window.cmdRereadPhoneInfo);
  const QStringList expected = {"cmdQuitBFB", "Button9",     "cmdGetDispBufferAddress",
                                "Button2",    "Button1",     "Button8",
                                "Button7",    "cmdStartBFB", "Button3"};
  for (const QString& name : expected) {
    // The key goes to whichever widget has the focus at that moment, so each pass starts where the
    // last one ended, and one wrong step shows at the name where it happens.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), name);
  }
  // After the last one the chain starts again at the page control.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_TRUE(window.MainMenu->isAncestorOf(QApplication::focusWidget()));
  // The page control comes before the panels.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  ASSERT_EQ(QApplication::focusWidget(), window.Button3);
}

// Guarded runs a handler and turns what it throws into an error box. A full stop is added unless
// the text ends in a full stop or an exclamation mark, so "What?" becomes "What?.". Something
// thrown that is no standard exception gives a box with empty text.
TEST_F(WindowTest, DefaultErrorBox) {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  ShowAndWait(window);

  const struct {
    std::function<void()> handler;
    const char* shown;
  } cases[] = {
      {[] { throw std::runtime_error("Cannot open the file"); }, "Cannot open the file."},
      {[] { throw std::runtime_error("Already complete."); }, "Already complete."},
      {[] { throw std::runtime_error("Done!"); }, "Done!"},
      {[] { throw std::runtime_error("What?"); }, "What?."},
      {[] { throw 42; }, ""},
  };
  for (const auto& item : cases) {
    fixture.Boxes().Clear();
    bool afterwards = false;
    window.Guarded(item.handler);
    // Reached only if Guarded returned normally, with the exception caught inside it.
    afterwards = true;  // the program goes on
    ASSERT_TRUE(afterwards);
    const auto& boxes = fixture.Boxes().Boxes();
    ASSERT_EQ(boxes.size(), std::size_t{1});
    ASSERT_EQ(boxes[0].text, QString(item.shown));
    ASSERT_EQ(boxes[0].caption, QStringLiteral("Tarnvik"));
    ASSERT_EQ(boxes[0].icon, QMessageBox::Critical);
  }
  // The caption follows the application title.
  fixture.Boxes().Clear();
  window.SetApplicationTitle(QStringLiteral("Screenshot S55 v21"));
  window.Guarded([] { throw std::runtime_error("x"); });
  ASSERT_EQ(fixture.Boxes().Boxes().at(0).caption, QStringLiteral("Screenshot S55 v21"));
}

// A settings file that cannot be written must not keep the window open: the user sees one box
// naming the file, and the close goes through. The folder in the path does not exist, and saving
// does not create it.
TEST_F(WindowTest, FailedSaveIsShownAndWindowCloses) {
  WindowFixture fixture(nullptr);
  fixture.SetSettingsPath(fixture.Folder() + "/missing folder/tarnvik.INI");
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  // Drops the boxes of the start-up, so that the count below is that of the failed save alone.
  fixture.Boxes().Clear();
  fixture.Close();

  const auto& boxes = fixture.Boxes().Boxes();
  ASSERT_EQ(boxes.size(), std::size_t{1});
  ASSERT_TRUE(boxes[0].text.contains(QStringLiteral("missing folder/tarnvik.INI")))
      << qPrintable(boxes[0].text);
  ASSERT_EQ(boxes[0].caption, QStringLiteral("Tarnvik"));
  ASSERT_EQ(boxes[0].icon, QMessageBox::Critical);
  ASSERT_TRUE(window.Ui().CancelRequested());
  ASSERT_TRUE(!window.isVisible());
}

// The restart message belongs to the mouse: a right click shows it without changing the box, a
// left click changes the box and shows it once, and the space bar changes the box silently.
TEST_F(WindowTest, AutoDetectBoxAsksForRestart) {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  window.MainMenu->setCurrentWidget(window.TabSheet7);
  GreyableCheckBox* box = window.cmbAutoDetectPorts;
  const QPoint onTheBox(5, box->height() / 2);
  const QString restart = QStringLiteral("Please restart the Application to proceed this change.");

  QTest::mouseClick(box, Qt::RightButton, {}, onTheBox);
  ASSERT_EQ(box->checkState(), Qt::Checked);
  ASSERT_EQ(fixture.Boxes().Boxes().size(), std::size_t{1});
  ASSERT_EQ(fixture.Boxes().Boxes()[0].text, restart);
  ASSERT_EQ(fixture.Boxes().Boxes()[0].icon, QMessageBox::Information);

  fixture.Boxes().Clear();
  QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox);
  ASSERT_EQ(box->checkState(), Qt::Unchecked);
  ASSERT_EQ(fixture.Boxes().Boxes().size(), std::size_t{1});

  fixture.Boxes().Clear();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  ASSERT_EQ(box->checkState(), Qt::Checked);
  ASSERT_TRUE(fixture.Boxes().Boxes().empty());

  // A greyed box (set from the file) is checked by a click, never greyed by one.
  box->setCheckState(Qt::PartiallyChecked);
  QTest::keyClick(box, Qt::Key_Space);
  // The user's toggling leads from greyed to checked and from there to unchecked; it does not step
  // through the greyed state as Qt's own three-state box does.
  ASSERT_EQ(box->checkState(), Qt::Checked);
  QTest::keyClick(box, Qt::Key_Space);
  ASSERT_EQ(box->checkState(), Qt::Unchecked);

  // The new state is saved; the port list stays as it was.
  ASSERT_EQ(window.cmbPort->count(), 1);
  fixture.Close();
  ASSERT_EQ(Value(fixture.ReadSettings(), "COM Port", "AutoDetect"), std::string("0"));
}

TEST_F(WindowTest, LinkLabel) {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  QLabel* link = window.OmbrelLink;

  // The enter and leave events are sent by hand, so the test does not depend on where the platform
  // has its pointer.
  QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
  QApplication::sendEvent(link, &enter);
  ASSERT_TRUE(link->font().bold());
  ASSERT_TRUE(link->font().underline());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(link, &leave);
  ASSERT_TRUE(link->font().bold());
  ASSERT_TRUE(!link->font().underline());

  const QUrl site(QStringLiteral(TARNVIK_MAKER_URL));
  UrlCatcher browser;
  // Addresses of this scheme now go to the catcher instead of the desktop's browser. Qt calls the
  // slot by its name, so the text must match OpenUrl exactly.
  QDesktopServices::setUrlHandler(site.scheme(), &browser, "OpenUrl");
  // The label's text is aligned to the right, so a click near the right edge lands on the text.
  // The right button at the same place must open nothing, which the count of one address checks.
  QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 5, 5));
  QTest::mouseClick(link, Qt::RightButton, {}, QPoint(link->width() - 5, 5));
  // Qt keeps a pointer to the handler object, so it has to be taken off before the local catcher
  // goes out of scope.
  QDesktopServices::unsetUrlHandler(site.scheme());
  ASSERT_EQ(browser.Opened().size(), std::size_t{1});
  ASSERT_EQ(browser.Opened()[0], site);
}

// The tray hint takes at most 63 characters. 62 letters and one more make 63 and are shown; a
// title of 64 leaves the previous hint standing, not a shortened one, while the application title
// itself does change.
TEST_F(WindowTest, TrayHintKeepsLongTexts) {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  // The phone's texts are 8-bit: 63 characters, one of them above 127, still fit.
  const std::string fits = std::string(62, 'a') + "\xE9";
  const std::string tooLong(64, 'b');

  window.Ui().SetApplicationTitle(fits);
  // The byte E9 arrives as the one character with that code, so the text is taken byte by byte and
  // not as UTF-8, where a lone E9 would be malformed.
  ASSERT_EQ(window.TrayIcon1->toolTip(), QString(62, 'a') + QChar(0xE9));
  ASSERT_EQ(window.ApplicationTitle(), QString(62, 'a') + QChar(0xE9));
  window.Ui().SetApplicationTitle(tooLong);
  ASSERT_EQ(window.TrayIcon1->toolTip(), QString(62, 'a') + QChar(0xE9));
  ASSERT_EQ(window.ApplicationTitle(), QString::fromStdString(tooLong));
}

// Minimising hides the window only when the tray icon is there to bring it back; otherwise the
// user would have no way to reach it.
TEST_F(WindowTest, MinimisedToTrayAndBack) {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  ShowAndWait(window);

  // Without the tray icon, minimising keeps the window (and its task-bar entry).
  window.showMinimized();
  // The change of state is handled as an event; without this turn the check would look at the
  // window before it had reacted.
  QCoreApplication::processEvents();
  ASSERT_TRUE(window.isVisible());
  window.showNormal();

  // With it only the icon remains, until a double-click on it restores the window.
  window.TrayIcon1->show();
  if (!window.TrayIcon1->isVisible()) GTEST_SKIP() << "this platform keeps no tray icon visible";
  window.showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }));
  // A single click on the icon must leave the window hidden. The signals are emitted directly,
  // since the test has no real tray to click in.
  emit window.TrayIcon1->activated(QSystemTrayIcon::Trigger);
  ASSERT_TRUE(!window.isVisible());
  emit window.TrayIcon1->activated(QSystemTrayIcon::DoubleClick);
  ASSERT_TRUE(window.isVisible());
  ASSERT_TRUE(!window.isMinimized());
}

// Drives the interface through which the capture talks to the user and checks what arrives in the
// window: message boxes, picture, log, progress, cancel, the mode label and the closing of the
// port.
TEST_F(WindowTest, FrontEndOfTheWindow) {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  WindowFrontEnd& ui = window.Ui();
  ShowAndWait(window);

  ui.ShowPortError("Error opening the port: COM7. Port already in use?",
                   "Another program is using it.");
  ui.ShowMessage("Error reading DCB");
  // A reference to the fixture's list, taken after both messages. The port error goes into its own
  // caption and carries a separate detail text; the plain message has the program's caption and no
  // icon.
  const auto& boxes = fixture.Boxes().Boxes();
  ASSERT_EQ(boxes.size(), std::size_t{2});
  ASSERT_EQ(boxes[0].caption, QStringLiteral("COM Port Error"));
  ASSERT_EQ(boxes[0].icon, QMessageBox::Critical);
  ASSERT_EQ(boxes[0].text, QStringLiteral("Error opening the port: COM7. Port already in use?"));
  ASSERT_EQ(boxes[0].detail, QStringLiteral("Another program is using it."));
  ASSERT_EQ(boxes[1].caption, QStringLiteral("Tarnvik"));
  ASSERT_EQ(boxes[1].text, QStringLiteral("Error reading DCB"));
  ASSERT_EQ(boxes[1].icon, QMessageBox::NoIcon);

  // The picture is shown 1:1.
  ASSERT_TRUE(window.Image2->Image().isNull());
  Picture& picture = window.Image2Picture();
  // The picture needs its size before pixels are set. It is 101 by 80, so (100, 79) is the last
  // pixel; together with one near the other corner it shows that rows and columns are neither
  // swapped nor shifted.
  picture.Resize(Picture::kScreenWidth, Picture::kScreenHeight);
  picture.SetPixel(3, 4, {1, 2, 3});
  picture.SetPixel(100, 79, {255, 128, 0});
  ui.PicturePainted(picture);
  ui.SetProgressVisible(false);  // at the latest at the download's end
  ASSERT_EQ(window.Image2->Image().size(), QSize(101, 80));
  ASSERT_EQ(window.Image2->Image().pixel(3, 4), qRgb(1, 2, 3));
  ASSERT_EQ(window.Image2->Image().pixel(100, 79), qRgb(255, 128, 0));
  // A pixel that was not set is black after the resize.
  ASSERT_EQ(window.Image2->Image().pixel(0, 0), qRgb(0, 0, 0));

  // Log, progress and cancel.
  ui.Log("Try #0");
  ui.Log("Mobile in BFB mode now.");
  // Lines are separated by a line break, with none after the last.
  ASSERT_EQ(window.txtLog->toPlainText(), QStringLiteral("Try #0\nMobile in BFB mode now."));
  ui.ClearLog();
  ASSERT_EQ(window.txtLog->toPlainText(), QString());
  ui.SetProgressMaximum(522);
  ui.SetProgressPosition(261);
  ui.SetProgressVisible(true);
  ASSERT_EQ(window.ScreenshotProgess->value(), 261);
  ASSERT_TRUE(window.ScreenshotProgess->isVisible());
  ui.SetCancelVisible(true);
  ASSERT_TRUE(window.cmdCancel->isVisible());
  // Asked just before the click, to show that the click below raises the request and not the
  // display of the button.
  ASSERT_TRUE(!ui.CancelRequested());
  QTest::mouseClick(window.cmdCancel, Qt::LeftButton);
  ASSERT_TRUE(ui.CancelRequested());

  // The developer label.
  ui.SetBfbModeLabel(true);
  ASSERT_EQ(window.lblBFBmode->text(), QStringLiteral("BFB Mode Online"));
  ASSERT_EQ(TextColour(window.lblBFBmode), QColor(0, 128, 0));
  ui.SetBfbModeLabel(false);
  ASSERT_EQ(window.lblBFBmode->text(), QStringLiteral("BFB Mode Offline"));
  ASSERT_EQ(TextColour(window.lblBFBmode), QColor(255, 0, 0));
  ASSERT_TRUE(window.lblBFBmode->isHidden());

  // A click in code on the hidden close button returns the panels to inactive.
  ui.ShowLinkActive();
  ui.SetModelCaption("S55");
  // Hidden on purpose: the capture closes the port through the button's click, and that must work
  // when the user cannot see the button.
  window.cmdClosePort->hide();
  ui.ClickClosePort();
  ASSERT_EQ(window.lblLinkActive->text(), QStringLiteral("connection not active"));
  ASSERT_EQ(window.lblMobileTyp->text(), QStringLiteral("---"));
  ASSERT_EQ(QString::fromStdString(ui.SettingsFilePath()),
            QString::fromStdString(fixture.SettingsPath()));
  ASSERT_EQ(ui.ColorDepthIndex(), 0);
}

// The log refuses typing and deleting, and Tab moves the focus on instead of being swallowed, so
// keyboard users are not caught in it. Read-only applies to the user; the program can still
// append.
TEST_F(WindowTest, LogIsReadOnlyAndTabLeavesIt) {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  window.Ui().Log("Try #0");
  window.txtLog->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.txtLog->hasFocus(); }));

  QTest::keyClicks(window.txtLog, "typed");
  QTest::keyClick(window.txtLog, Qt::Key_Delete);
  QTest::keyClick(window.txtLog, Qt::Key_Tab);

  EXPECT_EQ(window.txtLog->toPlainText(), QStringLiteral("Try #0"));
  EXPECT_FALSE(window.txtLog->hasFocus());
  window.Ui().Log("Try #1");  // the capture still writes to it
  EXPECT_EQ(window.txtLog->toPlainText(), QStringLiteral("Try #0\nTry #1"));
}

// Zoom is 1 to 8 or "fit", which the window holds as 0. Blanks and capitals are accepted, " Fit"
// being written back as "fit". A stored 0 is no way to ask for "fit": like 9 or a text that is no
// number, it gives the default 4.
TEST_F(WindowTest, PhoneScreenZoomIsStored) {
  const struct {
    const char* name;
    const char* stored;
    int zoom;
    const char* written;
  } rows[] = {
      {"missing", "", 4, "4"},
      {"1", "Zoom=1\n", 1, "1"},
      {"8", "Zoom=8\n", 8, "8"},
      {"fit, any case", "Zoom= Fit\n", 0, "fit"},
      {"beyond 8", "Zoom=9\n", 4, "4"},
      {"0", "Zoom=0\n", 4, "4"},
      {"no number", "Zoom=big\n", 4, "4"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string settings = std::string(kQuiet) + "[Phone Screen]\n" + row.stored;
    WindowFixture fixture(settings.c_str());
    TForm1& window = fixture.Open();
    ShowAndWait(window);

    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    ASSERT_NE(window.PhoneScreen(), nullptr);
    EXPECT_TRUE(window.PhoneScreen()->isVisible());
    EXPECT_EQ(window.PhoneScreen()->windowTitle(), QStringLiteral("Tarnvik - phone screen"));
    EXPECT_EQ(window.PhoneScreen()->Zoom(), row.zoom);
    fixture.Close();
    // Closing the main window takes the phone screen window with it, though that is a window of
    // its own.
    EXPECT_FALSE(window.PhoneScreen()->isVisible());

    const auto lines = fixture.ReadSettings();
    const auto line = std::find_if(lines.begin(), lines.end(), [](const SettingsLine& l) {
      return l.section == "Phone Screen" && l.key == "Zoom";
    });
    // Makes sure that the line was found before it is read through the iterator.
    ASSERT_NE(line, lines.end());
    EXPECT_EQ(QString::fromStdString(line->value), QString::fromLatin1(row.written));
  }
}

// "Keys" (Ctrl+K) shows the keypad without growing the phone screen window, whatever its size:
// every key of the keypad is shown whole and can be clicked, and the window keeps its size.
TEST_F(WindowTest, KeypadOpensWithoutGrowingThePhoneScreen) {
  const struct {
    const char* name;
    const char* stored;
    QSize resizedTo;  // empty: the size the window opens at
  } rows[] = {
      {"1x", "Zoom=1\n", {}},
      {"4x", "Zoom=4\n", {}},
      {"8x", "Zoom=8\n", {}},
      {"fit", "Zoom=fit\n", {}},
      {"made small", "Zoom=4\n", {260, 160}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string settings = std::string(kQuiet) + "[Phone Screen]\n" + row.stored;
    WindowFixture fixture(settings.c_str());
    TForm1& window = fixture.Open();
    ShowAndWait(window);
    window.ShowPhoneScreen();
    PhoneScreenWindow* screen = window.PhoneScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    if (!row.resizedTo.isEmpty()) screen->resize(row.resizedTo);
    // Lets the resize and the layout settle first, so that the size noted next is the final one
    // and later changes can be blamed on the keypad.
    QCoreApplication::processEvents();
    const QSize before = screen->size();

    QTest::keyClick(screen, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(screen->KeysAction->isChecked());
    QWidget* keypad = screen->Keypad;
    ASSERT_TRUE(QTest::qWaitFor([keypad] { return keypad->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->size(), before);
    for (QPushButton* key : keypad->findChildren<QPushButton*>()) {
      SCOPED_TRACE(key->objectName().toStdString());
      EXPECT_TRUE(key->isVisible());
      // The visible region shrinks when a parent cuts the key off or another widget covers it;
      // equality with the full rectangle means that no part is lost.
      EXPECT_EQ(key->visibleRegion(), QRegion(key->rect())) << "not shown whole";
    }
    EXPECT_EQ(keypad->findChildren<QPushButton*>().size(), 22);
    // Beside the window where the screen has room for both (the offscreen screen is 800 wide).
    const QRect room = screen->screen()->availableGeometry();
    // The 8 is the gap allowed between the two windows. With 800 pixels of room, frames of 500 and
    // 200 need 708, so they must stand side by side; frames of 700 and 200 need 908, and their
    // places are not checked.
    if (screen->frameGeometry().width() + 8 + keypad->frameGeometry().width() <= room.width()) {
      EXPECT_FALSE(keypad->frameGeometry().intersects(screen->frameGeometry()));
      EXPECT_TRUE(room.contains(keypad->frameGeometry()));
    }
    // The keys typed while the keypad has the focus are the phone's too.
    QSignalSpy typed(screen, &PhoneScreenWindow::KeysTyped);
    QTest::keyClick(keypad, Qt::Key_5);
    EXPECT_EQ(typed.size(), 1);

    // The shortcut is sent to the keypad this time: it has to work from there as well, since the
    // keypad is a window with a focus of its own.
    QTest::keyClick(keypad, Qt::Key_K, Qt::ControlModifier);  // and away again
    EXPECT_FALSE(keypad->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->size(), before);
    // Its close box unticks "Keys".
    screen->KeysAction->trigger();
    ASSERT_TRUE(QTest::qWaitFor([keypad] { return keypad->isVisible(); }));
    keypad->close();
    EXPECT_FALSE(screen->KeysAction->isChecked());
    fixture.Close();
  }
}

namespace {

// Numbered pictures write files the dialog never asked about (the numbered pictures, the
// folder's frames.txt): an earlier recording's are written over only when the user says so.
TEST(PhoneScreenRecording, AsksBeforeWritingOverAnEarlierOnesPictures) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile earlier(folder.filePath(QStringLiteral("frames.txt")));
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("an earlier recording's times\n");
  // Closing writes the buffered text out, so the earlier recording is on the disk before the
  // dialog looks for it.
  earlier.close();

  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  window.ShowPhoneScreen();
  PhoneScreenWindow* screen = window.PhoneScreen();
  const QString typed = folder.filePath(QStringLiteral("clip.png"));
  const QString numbered = folder.filePath(QStringLiteral("clip-%03d.png"));
  // The answer given to the question and the file expected back: "No" gives up the recording with
  // an empty name, "Yes" returns the typed clip.png turned into the pattern clip-%03d.png.
  const struct {
    QMessageBox::StandardButton answer;
    QString file;
  } cases[] = {{QMessageBox::No, QString()}, {QMessageBox::Yes, numbered}};
  for (const auto& c : cases) {
    QString asked;
    // AskRecordingFile does not return until the dialog is answered, so the answer must be set up
    // before the call. The function returns false while the dialog is not up yet, and true once it
    // has been answered.
    const EveryTurn answerDialog([screen, typed] {
      QFileDialog* dialog = screen->RecordDialog();
      if (!dialog || !dialog->isVisible()) return false;
      dialog->selectFile(typed);
      // QFileDialog declares accept as protected, while its base QDialog has it public. The call
      // through the base still reaches the file dialog's own version, as the function is virtual.
      static_cast<QDialog*>(dialog)->accept();
      return true;
    });
    const EveryTurn answerQuestion([&asked, &c] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Checks that the box has the wanted button, so that some other modal box is not answered by
      // mistake.
      if (box == nullptr || !box->isVisible() || box->button(c.answer) == nullptr) return false;
      // The text is copied before the click, because the click ends the box.
      asked = box->text();
      box->button(c.answer)->click();
      return true;
    });
    EXPECT_EQ(screen->AskRecordingFile(), c.file);
    // The question names frames.txt, not the typed clip.png: that is the file which marks the
    // folder as holding an earlier recording.
    EXPECT_EQ(asked, "\"" + folder.filePath(QStringLiteral("frames.txt")) +
                         "\" exists: an earlier recording's. Write over it?");
  }
  fixture.Close();
}

}  // namespace

namespace {

// The record dialog offers every format a recording can be written to a file in, videos
// included, and a name typed without an ending gets the chosen filter's.
TEST(PhoneScreenRecording, OffersEveryFileFormatWithItsEnding) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  window.ShowPhoneScreen();
  PhoneScreenWindow* screen = window.PhoneScreen();
  const QStringList filters = {"Animated WebP (*.webp)", "Animated GIF (*.gif)",
                               "H.264 video in MP4 (*.mp4)", "H.264 video in Matroska (*.mkv)",
                               "Numbered PNG pictures (*.png)"};
  // Filter numbers count from 0 in the list above, so 2 is the MP4 entry. Numbered pictures are
  // checked as an offered entry but have no row for their ending.
  const struct {
    int filter;
    QString suffix;
  } cases[] = {{0, "webp"}, {2, "mp4"}, {3, "mkv"}, {1, "gif"}};
  for (const auto& c : cases) {
    QStringList offered;
    QString suffix;
    const EveryTurn answerDialog([&] {
      QFileDialog* dialog = screen->RecordDialog();
      if (!dialog || !dialog->isVisible()) return false;
      offered = dialog->nameFilters();
      dialog->selectNameFilter(filters.value(c.filter));
      // Choosing a filter in code does not emit this signal, which Qt sends for a choice by the
      // user. It is emitted by hand so that whatever sets the ending runs before defaultSuffix is
      // read.
      emit dialog->filterSelected(filters.value(c.filter));
      suffix = dialog->defaultSuffix();
      static_cast<QDialog*>(dialog)->reject();
      return true;
    });
    // The dialog was turned down, which gives an empty name; what it offered was copied out while
    // it was still open.
    EXPECT_EQ(screen->AskRecordingFile(), QString());
    EXPECT_EQ(offered, filters);
    EXPECT_EQ(suffix, c.suffix) << filters.value(c.filter).toStdString();
  }
  fixture.Close();
}

}  // namespace
