// The main window against its design, its settings file and its serial object: start-up,
// layout, loading and saving, line-setting changes, the error box and the window's front end.

#include "window_test.h"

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
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <optional>
#include <stdexcept>

#include "platform/pseudo_terminal.h"
#include "shell/greyable_check_box.h"
#include "shell/phone_screen_window.h"
#include "shell/picture_view.h"
#include "shell/window_front_end.h"
#include "window_fixture.h"

namespace {

// A settings file that keeps the start-up quiet: no first-start message, no tray icon.
constexpr const char* kQuiet = "[Application]\nFirstStart=0\n[Environment]\nTrayIcon=0\n";

std::string Quiet(const std::string& comPortSection) {
  return std::string(kQuiet) + "[COM Port]\n" + comPortSection;
}

QString TextOf(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
  return {};
}

QStringList EntriesOf(const QComboBox* list) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
  return entries;
}

QStringList ComList() {
  QStringList entries;
  for (int n = 1; n <= 128; ++n) entries << QStringLiteral("COM%1").arg(n);
  return entries;
}

std::string Value(const std::vector<SettingsLine>& lines, const std::string& section,
                  const std::string& key) {
  for (const SettingsLine& line : lines) {
    if (line.section == section && line.key == key) return line.value;
  }
  return "<missing>";
}

QColor TextColour(const QWidget* widget) { return widget->palette().color(QPalette::WindowText); }

// How many pixels of the widget, as drawn, have (nearly) the colour.
int PixelsOf(QWidget* widget, const QColor& colour) {
  const QImage image = widget->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      const int distance = std::abs(pixel.red() - colour.red()) +
                           std::abs(pixel.green() - colour.green()) +
                           std::abs(pixel.blue() - colour.blue());
      if (distance < 60) ++count;
    }
  }
  return count;
}

void ShowAndWait(QWidget& window) {
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// A pseudo-terminal whose slave, a real tty, the serial object can open; both ends are closed
// when it goes. SlavePath() is empty when it could not be opened (Error() says why).
class Pty {
 public:
  Pty() : pty_(platform::OpenPseudoTerminal(&error_)) {}
  ~Pty() {
    if (!pty_) return;
    ::close(pty_->slave);
    ::close(pty_->master);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  std::string SlavePath() const { return pty_ ? pty_->slavePath : std::string(); }
  const std::string& Error() const { return error_; }

 private:
  std::string error_;
  std::optional<platform::PseudoTerminal> pty_;
};

}  // namespace

namespace {

QtMessageHandler qtTestHandler = nullptr;

// The offscreen platform cannot pass a fixed size on to a window manager and says so for
// every window; that says nothing about the window.
void DropFixedSizeNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text == QLatin1String("This plugin does not support propagateSizeHints()")) return;
  qtTestHandler(type, context, text);
}

}  // namespace

WindowTest::WindowTest() = default;
WindowTest::~WindowTest() = default;

void WindowTest::initTestCase() { qtTestHandler = qInstallMessageHandler(DropFixedSizeNotice); }

void WindowTest::cleanupTestCase() {
  layoutFixture_.reset();
  qInstallMessageHandler(qtTestHandler);
}

void WindowTest::FirstStartWithoutSettingsFile() {
  WindowFixture fixture;
  TForm1& window = fixture.Open();

  // Both boxes came while the window was being created, before it was shown: first the
  // first-start message, then the tray icon's error (no tray on this platform).
  const auto& boxes = fixture.Boxes().Boxes();
  QCOMPARE(boxes.size(), std::size_t{2});
  QCOMPARE(boxes[0].text,
           QStringLiteral("This is the first start of \nTarnvik.\n\nPlease Setup the COM-Port "
                          "Settings."));
  QCOMPARE(boxes[0].icon, QMessageBox::Information);
  QVERIFY(!boxes[0].hadParent);
  QCOMPARE(boxes[1].text, QStringLiteral("Cannot Create System Shell Notification Icon."));
  QCOMPARE(boxes[1].caption, QStringLiteral("Tarnvik"));
  QCOMPARE(boxes[1].icon, QMessageBox::Critical);
  QVERIFY(!window.isVisible());

  QCOMPARE(window.pos(), QPoint(100, 100));
  QCOMPARE(window.MainMenu->currentWidget(), window.TabSheet5);
  QCOMPARE(EntriesOf(window.cmbPort), QStringList{"COM3: \\Device\\Serial0"});
  QCOMPARE(window.cmbPort->currentIndex(), 0);
  QCOMPARE(EntriesOf(window.cmbBaudrate),
           (QStringList{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200",
                        "230400", "460800", "921600", "1843200", "3686400"}));
  QCOMPARE(window.cmbBaudrate->currentText(), QStringLiteral("115200"));
  QCOMPARE(EntriesOf(window.cmbParity), (QStringList{"none", "even", "odd", "mark", "space"}));
  QCOMPARE(window.cmbParity->currentText(), QStringLiteral("none"));
  QCOMPARE(EntriesOf(window.cmbStopBits), (QStringList{"1", "1.5", "2"}));
  QCOMPARE(window.cmbStopBits->currentText(), QStringLiteral("1"));
  QCOMPARE(EntriesOf(window.cmbDataBits), (QStringList{"4", "5", "6", "7", "8"}));
  QCOMPARE(window.cmbDataBits->currentText(), QStringLiteral("8"));
  QCOMPARE(window.cmbColors->currentIndex(), 0);

  QCOMPARE(window.cmbAutoDetectPorts->checkState(), Qt::Checked);
  QCOMPARE(window.chkBaudrateAuto->checkState(), Qt::Checked);
  QVERIFY(!window.cmbBaudrate->isEnabled());
  QVERIFY(!window.cmbParity->isEnabled());
  QVERIFY(!window.cmbStopBits->isEnabled());
  QVERIFY(!window.cmbDataBits->isEnabled());
  QCOMPARE(window.chkTrayIcon->checkState(), Qt::Checked);
  QCOMPARE(window.chkDisplayTypeClear->checkState(), Qt::Unchecked);
  QCOMPARE(window.ApplicationTitle(), QStringLiteral("Tarnvik"));
  QCOMPARE(window.TrayIcon1->toolTip(), QStringLiteral("Tarnvik"));

  // The panels in their inactive state.
  QCOMPARE(window.lblLinkActive->text(), QStringLiteral("connection not active"));
  QVERIFY(window.cmdClosePort->isHidden());
  QCOMPARE(window.cmdClosePort->text(), QStringLiteral("close: COM3: \\Device\\Serial0"));
  QCOMPARE(window.lblMobileTyp->text(), QStringLiteral("---"));
  QCOMPARE(window.lblMobileSWVersion->text(), QStringLiteral("---"));

  // The tray icon's failure did not keep the port from its settings, the start-up time-outs
  // among them; nothing was opened.
  TATCommand& port = fixture.Port();
  QVERIFY(port.IsConfigured());
  QVERIFY(!port.IsOpen());
  QCOMPARE(QString::fromStdString(port.PortName()), QStringLiteral("COM3: \\Device\\Serial0"));
  QCOMPARE(port.BaudRate(), 115200);
  QCOMPARE(port.DataBits(), 8);
  QCOMPARE(QString::fromStdString(port.StopBits()), QStringLiteral("1"));
  QCOMPARE(QString::fromStdString(port.Parity()), QStringLiteral("none"));
  QVERIFY(port.Timeouts() == kStartupTimeouts);
  QVERIFY(!window.Ui().CancelRequested());
}

void WindowTest::FirstCloseWritesEveryKeyInOrder() {
  WindowFixture fixture;
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  fixture.Close();
  QVERIFY(window.Ui().CancelRequested());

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
  QCOMPARE(written.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    QVERIFY2(written[i] == expected[i],
             qPrintable(QStringLiteral("line %1: [%2] %3=%4")
                            .arg(i)
                            .arg(QString::fromStdString(written[i].section),
                                 QString::fromStdString(written[i].key),
                                 QString::fromStdString(written[i].value))));
  }

  // The next start shows no first-start message.
  WindowFixture again;
  again.SetSettingsPath(fixture.SettingsPath());
  again.Open();
  for (const ShownBox& box : again.Boxes().Boxes()) {
    QVERIFY(!box.text.startsWith(QStringLiteral("This is the first start")));
  }
}

void WindowTest::SaveKeepsKeysItNeverWrites() {
  WindowFixture fixture(
      "[COM Port]\nAdvancedMode=1\nBaudRate=3\n[Display Typ]\n0A=4096\n1F=256\n"
      "[Application]\nFirstStart=0\n[Environment]\nTrayIcon=0\n");
  TForm1& window = fixture.Open();
  window.cmbColors->setCurrentIndex(2);
  window.chkDisplayTypeClear->setCheckState(Qt::Checked);
  fixture.Close();

  const auto written = fixture.ReadSettings();
  QCOMPARE(QString::fromStdString(Value(written, "COM Port", "AdvancedMode")), QStringLiteral("1"));
  QCOMPARE(QString::fromStdString(Value(written, "Display Typ", "0A")), QStringLiteral("4096"));
  QCOMPARE(QString::fromStdString(Value(written, "Display Typ", "1F")), QStringLiteral("256"));
  QCOMPARE(QString::fromStdString(Value(written, "COM Port", "BaudRate")), QStringLiteral("3"));
  QCOMPARE(QString::fromStdString(Value(written, "Environment", "lastColors")),
           QStringLiteral("2"));
  QCOMPARE(QString::fromStdString(Value(written, "Screenshot", "UseClearDisplay")),
           QStringLiteral("1"));
}

void WindowTest::Layout_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("place");  // an empty size: the label sizes itself to its text
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("hidden");
  QTest::addColumn<bool>("enabled");

  struct Row {
    const char* name;
    const char* kind;
    const char* parent;
    QRect place;
    const char* text;
    bool hidden;
    bool enabled;
  };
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
  for (const Row& row : rows) {
    QTest::newRow(row.name) << QString(row.name) << QString(row.kind) << QString(row.parent)
                            << row.place << QString(row.text) << row.hidden << row.enabled;
  }
}

void WindowTest::Layout() {
  QFETCH(QString, name);
  QFETCH(QString, kind);
  QFETCH(QString, parent);
  QFETCH(QRect, place);
  QFETCH(QString, text);
  QFETCH(bool, hidden);
  QFETCH(bool, enabled);

  // One window serves every row: the design is the same each time.
  if (!layoutFixture_) {
    layoutFixture_ = std::make_unique<WindowFixture>(nullptr);
    layoutFixture_->Open();
  }
  TForm1& window = layoutFixture_->Window();
  auto* widget = window.findChild<QWidget*>(name);
  QVERIFY2(widget != nullptr, qPrintable(name));
  QCOMPARE(QString(widget->metaObject()->className()), kind);
  QCOMPARE(widget->parentWidget()->objectName(), parent);
  if (place.size().isEmpty()) {
    QCOMPARE(widget->pos(), place.topLeft());
  } else {
    QCOMPARE(widget->geometry(), place);
  }
  QCOMPARE(TextOf(widget), text);
  QCOMPARE(widget->isHidden(), hidden);
  QCOMPARE(widget->isEnabled(), enabled);
}

void WindowTest::LooksOfLabels() {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();

  QCOMPARE(window.windowTitle(), QStringLiteral("Tarnvik v1.0.2.0"));
  QCOMPARE(window.size(), QSize(462, 484));
  QCOMPARE(window.minimumSize(), window.maximumSize());
  QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  // Wine's "MS Sans Serif" (fonts-wine): 11 pixels above the base line, 13 a line.
  QCOMPARE(QFontInfo(window.font()).family(), QStringLiteral("MS Sans Serif"));
  QCOMPARE(QFontMetrics(window.font()).ascent(), 11);
  QCOMPARE(QFontMetrics(window.font()).height(), 13);
  QCOMPARE(window.MainMenu->count(), 3);
  QCOMPARE(window.MainMenu->tabText(0), QStringLiteral("make an screenshot"));
  QCOMPARE(window.MainMenu->tabText(1), QStringLiteral("setup"));
  QCOMPARE(window.MainMenu->tabText(2), QStringLiteral("about"));
  QCOMPARE(window.MainMenu->widget(2), window.TabSheet1);
  QCOMPARE(EntriesOf(window.cmbColors),
           (QStringList{"(black / white) (101 * 80)", "256 (101 * 80) (S55)",
                        "4096 (101 * 80) (SL55, M55, A60, C60, ...)"}));
  QCOMPARE(window.Image1->pixmap().size(), QSize(414, 190));
  QCOMPARE(window.windowIcon().availableSizes().value(0), QSize(48, 48));
  QCOMPARE(window.ScreenshotProgess->minimum(), 0);
  QCOMPARE(window.ScreenshotProgess->maximum(), 100);
  QCOMPARE(window.SaveBitmap1->text(), QStringLiteral("Save Bitmap"));
  QCOMPARE(window.SavePictureDialog1, nullptr);  // made at the first "Save Bitmap"
  QCOMPARE(window.SavePictureDialog()->defaultSuffix(), QStringLiteral("bmp"));
  QCOMPARE(window.SavePictureDialog()->nameFilters(), QStringList{"Bitmaps (*.bmp)"});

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
    QCOMPARE(TextColour(look.label), look.colour);
    QCOMPARE(look.label->font().bold(), look.bold);
    // As drawn: in its colour, and bold ones with more ink than the same text drawn regular.
    const int ink = PixelsOf(look.label, look.colour);
    QVERIFY2(ink > 0, qPrintable(name));
    if (look.bold) {
      QLabel regular(TextOf(look.label));
      regular.setPalette(look.label->palette());
      QFont font = look.label->font();
      font.setBold(false);
      regular.setFont(font);
      regular.adjustSize();
      QVERIFY2(ink > PixelsOf(&regular, look.colour), qPrintable(name));
    }
  }
  QCOMPARE(window.OmbrelLink->cursor().shape(), Qt::PointingHandCursor);
  QCOMPARE(window.Label20->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  QCOMPARE(window.OmbrelLink->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

void WindowTest::TextsFitTheirBoxes() {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();

  // The save dialog's own controls are Qt's, not the design's.
  const auto designed = [&window](const QWidget* widget) {
    return window.SavePictureDialog1 == nullptr || !window.SavePictureDialog1->isAncestorOf(widget);
  };
  for (auto* button : window.findChildren<QPushButton*>()) {
    if (!designed(button)) continue;
    const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 4;
    QVERIFY2(needed <= button->width(), qPrintable(button->objectName()));
  }
  for (auto* box : window.findChildren<GreyableCheckBox*>()) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const int needed = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
                       box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box) +
                       QFontMetrics(box->font()).horizontalAdvance(box->text());
    QVERIFY2(needed <= box->width(), qPrintable(box->objectName()));
  }
  for (QLabel* label : {window.Label20, window.OmbrelLink}) {
    const QFontMetrics metrics(label->font());
    QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
             qPrintable(label->objectName()));
    QVERIFY2(metrics.height() <= label->height(), qPrintable(label->objectName()));
  }
  // The link label grows underlined while the pointer is on it; it must still fit.
  window.OmbrelLinkMouseEnter(window.OmbrelLink);
  QVERIFY(QFontMetrics(window.OmbrelLink->font()).horizontalAdvance(window.OmbrelLink->text()) <=
          window.OmbrelLink->width());
  for (auto* list : window.findChildren<QComboBox*>()) {
    if (!designed(list)) continue;
    QStyleOptionComboBox option;
    option.initFrom(list);
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list);
    for (int i = 0; i < list->count(); ++i) {
      QVERIFY2(QFontMetrics(list->font()).horizontalAdvance(list->itemText(i)) <= field.width(),
               qPrintable(list->objectName() + ": " + list->itemText(i)));
    }
  }
  // Self-sizing labels stay inside their parents.
  for (auto* label : window.findChildren<QLabel*>()) {
    if (label == window.lblBFBmode) continue;  // lies beyond the page's edge by design
    QVERIFY2(label->geometry().right() < label->parentWidget()->width(),
             qPrintable(label->objectName()));
  }
}

void WindowTest::AdvancedMode_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("enabled");
  QTest::newRow("1") << "AdvancedMode=1\n" << true;
  QTest::newRow("other non-zero") << "AdvancedMode=7\n" << true;
  QTest::newRow("hexadecimal") << "AdvancedMode=0x10\n" << true;
  QTest::newRow("0") << "AdvancedMode=0\n" << false;
  QTest::newRow("missing") << "" << false;
  QTest::newRow("no number") << "AdvancedMode=yes\n" << false;
}

void WindowTest::AdvancedMode() {
  QFETCH(QString, line);
  QFETCH(bool, enabled);
  WindowFixture fixture(Quiet(line.toStdString()).c_str());
  TForm1& window = fixture.Open();
  QCOMPARE(window.cmbParity->isEnabled(), enabled);
  QCOMPARE(window.cmbStopBits->isEnabled(), enabled);
  QCOMPARE(window.cmbDataBits->isEnabled(), enabled);
}

void WindowTest::AutoBaudRate_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<int>("state");
  QTest::addColumn<bool>("listEnabled");
  QTest::addColumn<bool>("autoForTheCore");
  QTest::newRow("unchecked") << 0 << int(Qt::Unchecked) << true << false;
  QTest::newRow("checked") << 1 << int(Qt::Checked) << false << true;
  QTest::newRow("greyed") << 2 << int(Qt::PartiallyChecked) << false << false;
  QTest::newRow("out of range: the default") << 9 << int(Qt::Checked) << false << true;
}

void WindowTest::AutoBaudRate() {
  QFETCH(int, stored);
  QFETCH(int, state);
  QFETCH(bool, listEnabled);
  QFETCH(bool, autoForTheCore);
  WindowFixture fixture(Quiet("AutoBaudRate=" + std::to_string(stored) + "\n").c_str());
  TForm1& window = fixture.Open();
  QCOMPARE(int(window.chkBaudrateAuto->checkState()), state);
  QCOMPARE(window.cmbBaudrate->isEnabled(), listEnabled);
  QCOMPARE(window.Ui().AutoBaudRate(), autoForTheCore);
  fixture.Close();
  QCOMPARE(Value(fixture.ReadSettings(), "COM Port", "AutoBaudRate"),
           std::to_string(state == Qt::PartiallyChecked ? 2
                          : state == Qt::Checked        ? 1
                                                        : 0));
}

void WindowTest::PortList_data() {
  QTest::addColumn<QString>("autoDetect");
  QTest::addColumn<QStringList>("detected");
  QTest::addColumn<QStringList>("entries");
  QTest::addColumn<int>("enumerations");
  QTest::addColumn<bool>("failureMessage");
  QTest::addColumn<QString>("saved");

  const QStringList two = {"/dev/ttyUSB0: FT232R USB UART", "virtual phone: /dev/pts/3"};
  QTest::newRow("detected") << "" << two << two << 1 << false << "1";
  QTest::newRow("nothing found") << "" << QStringList() << ComList() << 1 << true << "0";
  QTest::newRow("turned off") << "AutoDetect=0\n" << two << ComList() << 0 << false << "0";
  QTest::newRow("greyed counts as off") << "AutoDetect=2\n"
                                        << two << ComList() << 0 << false << "2";
}

void WindowTest::PortList() {
  QFETCH(QString, autoDetect);
  QFETCH(QStringList, detected);
  QFETCH(QStringList, entries);
  QFETCH(int, enumerations);
  QFETCH(bool, failureMessage);
  QFETCH(QString, saved);

  std::vector<std::string> ports;
  for (const QString& port : detected) ports.push_back(port.toStdString());
  WindowFixture fixture(Quiet(autoDetect.toStdString()).c_str(), ports);
  TForm1& window = fixture.Open();

  QCOMPARE(fixture.EnumerateCalls(), enumerations);
  QCOMPARE(EntriesOf(window.cmbPort), entries);
  QCOMPARE(window.cmbPort->currentIndex(), 0);
  const auto& boxes = fixture.Boxes().Boxes();
  QCOMPARE(boxes.size(), std::size_t(failureMessage ? 1 : 0));
  if (failureMessage) {
    QCOMPARE(boxes[0].text,
             QStringLiteral("Autodetection of the COM-Ports failed. \nAutodetection now turned "
                            "off. Reactivate it\nin the COM Port Setup. \n\nCOM1...COM128 will "
                            "be shown as possible \nCOM-Ports. Please select the right one."));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(window.cmbAutoDetectPorts->checkState(), Qt::Unchecked);
  }
  fixture.Close();
  QCOMPARE(QString::fromStdString(Value(fixture.ReadSettings(), "COM Port", "AutoDetect")), saved);
}

void WindowTest::StoredPortIsSelected_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QStringList>("detected");  // empty: the fixed list
  QTest::addColumn<QString>("selected");
  QTest::addColumn<QString>("saved");

  const QStringList usb = {"/dev/ttyUSB10: USB serial B", "/dev/ttyUSB1: USB serial A"};
  QTest::newRow("COM12, not COM120") << "COM12" << QStringList() << "COM12"
                                     << "COM12";
  QTest::newRow("COM1") << "COM1" << QStringList() << "COM1"
                        << "COM1";
  QTest::newRow("detected entry") << "COM3" << QStringList{"COM1: a", "COM3: \\Device\\Serial2"}
                                  << "COM3: \\Device\\Serial2"
                                  << "COM3";
  QTest::newRow("a name that begins another")
      << "/dev/ttyUSB1" << usb << "/dev/ttyUSB1: USB serial A"
      << "/dev/ttyUSB1";
  QTest::newRow("not in the list: the first") << "COM200" << QStringList() << "COM1"
                                              << "COM1";
  QTest::newRow("empty: the first") << "" << usb << "/dev/ttyUSB10: USB serial B"
                                    << "/dev/ttyUSB10";
}

void WindowTest::StoredPortIsSelected() {
  QFETCH(QString, stored);
  QFETCH(QStringList, detected);
  QFETCH(QString, selected);
  QFETCH(QString, saved);

  std::vector<std::string> ports;
  for (const QString& port : detected) ports.push_back(port.toStdString());
  const std::string autoDetect = detected.isEmpty() ? "AutoDetect=0\n" : "";
  WindowFixture fixture(Quiet(autoDetect + "COMPortNumber=" + stored.toStdString() + "\n").c_str(),
                        ports);
  TForm1& window = fixture.Open();
  QCOMPARE(window.cmbPort->currentText(), selected);
  QCOMPARE(QString::fromStdString(fixture.Port().PortName()), selected);
  QCOMPARE(window.cmdClosePort->text(), "close: " + selected);
  fixture.Close();
  QCOMPARE(QString::fromStdString(Value(fixture.ReadSettings(), "COM Port", "COMPortNumber")),
           saved);
}

void WindowTest::UnselectedListsFallBack() {
  WindowFixture fixture(
      Quiet("AdvancedMode=1\nBaudRate=20\nDataBits=-1\nStopBits=3\nParity=5\n").c_str());
  fixture.Port().SetPortSettings("x", 1, 1, "x", "x", {9, 9, 9, 9, 9});
  TForm1& window = fixture.Open();
  for (QComboBox* list :
       {window.cmbBaudrate, window.cmbDataBits, window.cmbStopBits, window.cmbParity}) {
    QCOMPARE(list->currentIndex(), -1);
  }
  TATCommand& port = fixture.Port();
  QCOMPARE(port.BaudRate(), 9600);
  QCOMPARE(port.DataBits(), 8);
  QCOMPARE(QString::fromStdString(port.StopBits()), QString());
  QCOMPARE(QString::fromStdString(port.Parity()), QString());
  QCOMPARE(QString::fromStdString(window.Ui().BaudRateText()), QString());
  fixture.Close();
  const auto written = fixture.ReadSettings();
  for (const char* key : {"BaudRate", "DataBits", "StopBits", "Parity"}) {
    QCOMPARE(QString::fromStdString(Value(written, "COM Port", key)), QStringLiteral("-1"));
  }
}

void WindowTest::WindowPositionAsStored() {
  WindowFixture fixture(
      "[Application]\nFirstStart=0\nTop=0x64\nLeft=-30\n[Environment]\nTrayIcon=0\n");
  TForm1& window = fixture.Open();
  QCOMPARE(window.pos(), QPoint(-30, 100));
  window.move(12, 34);
  fixture.Close();
  const auto written = fixture.ReadSettings();
  QCOMPARE(QString::fromStdString(Value(written, "Application", "Top")), QStringLiteral("34"));
  QCOMPARE(QString::fromStdString(Value(written, "Application", "Left")), QStringLiteral("12"));
}

void WindowTest::UserPickReconfiguresPortAndResetsPanels() {
  Pty pty;
  QVERIFY2(!pty.SlavePath().empty(), pty.Error().c_str());
  const std::string entry = pty.SlavePath() + ": test line";
  WindowFixture fixture(
      Quiet("AutoBaudRate=0\nAdvancedMode=1\nCOMPortNumber=" + pty.SlavePath() + "\n").c_str(),
      {entry, "COM1"});
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  TATCommand& port = fixture.Port();

  // A port in use, with the exchange time-outs in force, and the panels active.
  QVERIFY(port.OpenPort());
  QVERIFY(port.SetTimeouts(kExchangeTimeouts));
  window.Ui().ShowLinkActive();
  window.Ui().SetModelCaption("S55");
  window.Ui().SetVersionCaption("21");
  QVERIFY(!window.cmdClosePort->isHidden());
  QCOMPARE(window.lblLinkActive->text(), QStringLiteral("connection active"));
  QCOMPARE(TextColour(window.lblLinkActive), QColor(0, 128, 0));

  // The user picks the next baud rate with the arrow key.
  window.MainMenu->setCurrentWidget(window.TabSheet7);
  window.cmbBaudrate->setFocus();
  QTest::keyClick(window.cmbBaudrate, Qt::Key_Down);
  QCOMPARE(window.cmbBaudrate->currentText(), QStringLiteral("230400"));

  QVERIFY(!port.IsOpen());
  QCOMPARE(QString::fromStdString(port.PortName()), QString::fromStdString(entry));
  QCOMPARE(port.BaudRate(), 230400);
  QVERIFY(port.Timeouts() == kStartupTimeouts);
  QVERIFY(window.cmdClosePort->isHidden());
  QCOMPARE(window.lblLinkActive->text(), QStringLiteral("connection not active"));
  QCOMPARE(TextColour(window.lblLinkActive), QColor(255, 0, 0));
  QCOMPARE(window.lblMobileTyp->text(), QStringLiteral("---"));
  QCOMPARE(window.lblMobileSWVersion->text(), QStringLiteral("---"));

  // Each of the other lists does the same; the port list also renames the close button.
  // (The stop bits go from "1.5", chosen in code, to "2": a pty refuses 1.5 stop bits.)
  const struct {
    QComboBox* list;
    int startAt;
    Qt::Key key;
    std::function<QString()> stored;
  } lists[] = {
      {window.cmbParity, 0, Qt::Key_Down, [&] { return QString::fromStdString(port.Parity()); }},
      {window.cmbStopBits, 1, Qt::Key_Down,
       [&] { return QString::fromStdString(port.StopBits()); }},
      {window.cmbDataBits, 4, Qt::Key_Up, [&] { return QString::number(port.DataBits()); }},
      {window.cmbPort, 0, Qt::Key_Down, [&] { return QString::fromStdString(port.PortName()); }},
  };
  for (const auto& item : lists) {
    QVERIFY(port.OpenPort());
    item.list->setCurrentIndex(item.startAt);
    item.list->setFocus();
    QTest::keyClick(item.list, item.key);
    QCOMPARE(item.stored(), item.list->currentText());
    QVERIFY2(!port.IsOpen(), qPrintable(item.list->objectName()));
  }
  QCOMPARE(window.cmdClosePort->text(), QStringLiteral("close: COM1"));
  QVERIFY(fixture.Boxes().Boxes().empty());
}

void WindowTest::SelectionInCodeRunsNoHandler() {
  WindowFixture fixture(Quiet("AutoBaudRate=0\n").c_str());
  TForm1& window = fixture.Open();
  window.cmbBaudrate->setCurrentIndex(2);
  window.cmbPort->setCurrentIndex(0);
  QCOMPARE(fixture.Port().BaudRate(), 115200);

  // A state set in code, though, runs the "auto" box's handler.
  window.chkBaudrateAuto->setCheckState(Qt::PartiallyChecked);
  QVERIFY(!window.cmbBaudrate->isEnabled());
  window.chkBaudrateAuto->setCheckState(Qt::Unchecked);
  QVERIFY(window.cmbBaudrate->isEnabled());
}

void WindowTest::TabReachesDeveloperButtons() {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));

  window.cmdRereadPhoneInfo->setFocus();
  QCOMPARE(QApplication::focusWidget(), window.cmdRereadPhoneInfo);
  const QStringList expected = {"cmdQuitBFB", "Button9",     "cmdGetDispBufferAddress",
                                "Button2",    "Button1",     "Button8",
                                "Button7",    "cmdStartBFB", "Button3"};
  for (const QString& name : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), name);
  }
  // After the last one the chain starts again at the page control.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QVERIFY(window.MainMenu->isAncestorOf(QApplication::focusWidget()));
  // The page control comes before the panels.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), window.Button3);
}

void WindowTest::DefaultErrorBox() {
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
    afterwards = true;  // the program goes on
    QVERIFY(afterwards);
    const auto& boxes = fixture.Boxes().Boxes();
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].text, QString(item.shown));
    QCOMPARE(boxes[0].caption, QStringLiteral("Tarnvik"));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
  }
  // The caption follows the application title.
  fixture.Boxes().Clear();
  window.SetApplicationTitle(QStringLiteral("Screenshot S55 v21"));
  window.Guarded([] { throw std::runtime_error("x"); });
  QCOMPARE(fixture.Boxes().Boxes().at(0).caption, QStringLiteral("Screenshot S55 v21"));
}

void WindowTest::FailedSaveIsShownAndWindowCloses() {
  WindowFixture fixture(nullptr);
  fixture.SetSettingsPath(fixture.Folder() + "/missing folder/tarnvik.INI");
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  fixture.Boxes().Clear();
  fixture.Close();

  const auto& boxes = fixture.Boxes().Boxes();
  QCOMPARE(boxes.size(), std::size_t{1});
  QVERIFY2(boxes[0].text.contains(QStringLiteral("missing folder/tarnvik.INI")),
           qPrintable(boxes[0].text));
  QCOMPARE(boxes[0].caption, QStringLiteral("Tarnvik"));
  QCOMPARE(boxes[0].icon, QMessageBox::Critical);
  QVERIFY(window.Ui().CancelRequested());
  QVERIFY(!window.isVisible());
}

void WindowTest::AutoDetectBoxAsksForRestart() {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  window.MainMenu->setCurrentWidget(window.TabSheet7);
  GreyableCheckBox* box = window.cmbAutoDetectPorts;
  const QPoint onTheBox(5, box->height() / 2);
  const QString restart = QStringLiteral("Please restart the Application to proceed this change.");

  QTest::mouseClick(box, Qt::RightButton, {}, onTheBox);
  QCOMPARE(box->checkState(), Qt::Checked);
  QCOMPARE(fixture.Boxes().Boxes().size(), std::size_t{1});
  QCOMPARE(fixture.Boxes().Boxes()[0].text, restart);
  QCOMPARE(fixture.Boxes().Boxes()[0].icon, QMessageBox::Information);

  fixture.Boxes().Clear();
  QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox);
  QCOMPARE(box->checkState(), Qt::Unchecked);
  QCOMPARE(fixture.Boxes().Boxes().size(), std::size_t{1});

  fixture.Boxes().Clear();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  QCOMPARE(box->checkState(), Qt::Checked);
  QVERIFY(fixture.Boxes().Boxes().empty());

  // A greyed box (set from the file) is checked by a click, never greyed by one.
  box->setCheckState(Qt::PartiallyChecked);
  QTest::keyClick(box, Qt::Key_Space);
  QCOMPARE(box->checkState(), Qt::Checked);
  QTest::keyClick(box, Qt::Key_Space);
  QCOMPARE(box->checkState(), Qt::Unchecked);

  // The new state is saved; the port list stays as it was.
  QCOMPARE(window.cmbPort->count(), 1);
  fixture.Close();
  QCOMPARE(Value(fixture.ReadSettings(), "COM Port", "AutoDetect"), std::string("0"));
}

void WindowTest::LinkLabel() {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  QLabel* link = window.OmbrelLink;

  QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
  QApplication::sendEvent(link, &enter);
  QVERIFY(link->font().bold());
  QVERIFY(link->font().underline());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(link, &leave);
  QVERIFY(link->font().bold());
  QVERIFY(!link->font().underline());

  const QUrl site(QStringLiteral(TARNVIK_MAKER_URL));
  openedUrls_.clear();
  QDesktopServices::setUrlHandler(site.scheme(), this, "OpenUrl");
  QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 5, 5));
  QTest::mouseClick(link, Qt::RightButton, {}, QPoint(link->width() - 5, 5));
  QDesktopServices::unsetUrlHandler(site.scheme());
  QCOMPARE(openedUrls_.size(), std::size_t{1});
  QCOMPARE(openedUrls_[0], site);
}

void WindowTest::TrayHintKeepsLongTexts() {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  // The phone's texts are 8-bit: 63 characters, one of them above 127, still fit.
  const std::string fits = std::string(62, 'a') + "\xE9";
  const std::string tooLong(64, 'b');

  window.Ui().SetApplicationTitle(fits);
  QCOMPARE(window.TrayIcon1->toolTip(), QString(62, 'a') + QChar(0xE9));
  QCOMPARE(window.ApplicationTitle(), QString(62, 'a') + QChar(0xE9));
  window.Ui().SetApplicationTitle(tooLong);
  QCOMPARE(window.TrayIcon1->toolTip(), QString(62, 'a') + QChar(0xE9));
  QCOMPARE(window.ApplicationTitle(), QString::fromStdString(tooLong));
}

void WindowTest::MinimisedToTrayAndBack() {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  ShowAndWait(window);

  // Without the tray icon, minimising keeps the window (and its task-bar entry).
  window.showMinimized();
  QCoreApplication::processEvents();
  QVERIFY(window.isVisible());
  window.showNormal();

  // With it only the icon remains, until a double-click on it restores the window.
  window.TrayIcon1->show();
  if (!window.TrayIcon1->isVisible()) QSKIP("this platform keeps no tray icon visible");
  window.showMinimized();
  QTRY_VERIFY(!window.isVisible());
  emit window.TrayIcon1->activated(QSystemTrayIcon::Trigger);
  QVERIFY(!window.isVisible());
  emit window.TrayIcon1->activated(QSystemTrayIcon::DoubleClick);
  QVERIFY(window.isVisible());
  QVERIFY(!window.isMinimized());
}

void WindowTest::FrontEndOfTheWindow() {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  WindowFrontEnd& ui = window.Ui();
  ShowAndWait(window);

  ui.ShowPortError("Error opening the port: COM7. Port already in use?",
                   "Another program is using it.");
  ui.ShowMessage("Error reading DCB");
  const auto& boxes = fixture.Boxes().Boxes();
  QCOMPARE(boxes.size(), std::size_t{2});
  QCOMPARE(boxes[0].caption, QStringLiteral("COM Port Error"));
  QCOMPARE(boxes[0].icon, QMessageBox::Critical);
  QCOMPARE(boxes[0].text, QStringLiteral("Error opening the port: COM7. Port already in use?"));
  QCOMPARE(boxes[0].detail, QStringLiteral("Another program is using it."));
  QCOMPARE(boxes[1].caption, QStringLiteral("Tarnvik"));
  QCOMPARE(boxes[1].text, QStringLiteral("Error reading DCB"));
  QCOMPARE(boxes[1].icon, QMessageBox::NoIcon);

  // The picture is shown 1:1.
  QVERIFY(window.Image2->Image().isNull());
  Picture& picture = window.Image2Picture();
  picture.Resize(Picture::kScreenWidth, Picture::kScreenHeight);
  picture.SetPixel(3, 4, {1, 2, 3});
  picture.SetPixel(100, 79, {255, 128, 0});
  ui.PicturePainted(picture);
  QCOMPARE(window.Image2->Image().size(), QSize(101, 80));
  QCOMPARE(window.Image2->Image().pixel(3, 4), qRgb(1, 2, 3));
  QCOMPARE(window.Image2->Image().pixel(100, 79), qRgb(255, 128, 0));
  QCOMPARE(window.Image2->Image().pixel(0, 0), qRgb(0, 0, 0));

  // Log, progress and cancel.
  ui.Log("Try #0");
  ui.Log("Mobile in BFB mode now.");
  QCOMPARE(window.txtLog->toPlainText(), QStringLiteral("Try #0\nMobile in BFB mode now."));
  ui.ClearLog();
  QCOMPARE(window.txtLog->toPlainText(), QString());
  ui.SetProgressMaximum(522);
  ui.SetProgressPosition(261);
  ui.SetProgressVisible(true);
  QCOMPARE(window.ScreenshotProgess->value(), 261);
  QVERIFY(window.ScreenshotProgess->isVisible());
  ui.SetCancelVisible(true);
  QVERIFY(window.cmdCancel->isVisible());
  QVERIFY(!ui.CancelRequested());
  QTest::mouseClick(window.cmdCancel, Qt::LeftButton);
  QVERIFY(ui.CancelRequested());

  // The developer label.
  ui.SetBfbModeLabel(true);
  QCOMPARE(window.lblBFBmode->text(), QStringLiteral("BFB Mode Online"));
  QCOMPARE(TextColour(window.lblBFBmode), QColor(0, 128, 0));
  ui.SetBfbModeLabel(false);
  QCOMPARE(window.lblBFBmode->text(), QStringLiteral("BFB Mode Offline"));
  QCOMPARE(TextColour(window.lblBFBmode), QColor(255, 0, 0));
  QVERIFY(window.lblBFBmode->isHidden());

  // A click in code on the hidden close button returns the panels to inactive.
  ui.ShowLinkActive();
  ui.SetModelCaption("S55");
  window.cmdClosePort->hide();
  ui.ClickClosePort();
  QCOMPARE(window.lblLinkActive->text(), QStringLiteral("connection not active"));
  QCOMPARE(window.lblMobileTyp->text(), QStringLiteral("---"));
  QCOMPARE(QString::fromStdString(ui.SettingsFilePath()),
           QString::fromStdString(fixture.SettingsPath()));
  QCOMPARE(ui.ColorDepthIndex(), 0);
}

void WindowTest::LogIsReadOnlyAndTabLeavesIt() {
  WindowFixture fixture(kQuiet);
  TForm1& window = fixture.Open();
  ShowAndWait(window);
  window.Ui().Log("Try #0");
  window.txtLog->setFocus();
  QTRY_VERIFY(window.txtLog->hasFocus());

  QTest::keyClicks(window.txtLog, "typed");
  QTest::keyClick(window.txtLog, Qt::Key_Delete);
  QTest::keyClick(window.txtLog, Qt::Key_Tab);

  QCOMPARE(window.txtLog->toPlainText(), QStringLiteral("Try #0"));
  QVERIFY(!window.txtLog->hasFocus());
  window.Ui().Log("Try #1");  // the capture still writes to it
  QCOMPARE(window.txtLog->toPlainText(), QStringLiteral("Try #0\nTry #1"));
}

void WindowTest::PhoneScreenZoomIsStored_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<int>("zoom");
  QTest::addColumn<QString>("written");
  QTest::newRow("missing") << "" << 4 << "4";
  QTest::newRow("1") << "Zoom=1\n" << 1 << "1";
  QTest::newRow("8") << "Zoom=8\n" << 8 << "8";
  QTest::newRow("fit, any case") << "Zoom= Fit\n" << 0 << "fit";
  QTest::newRow("beyond 8") << "Zoom=9\n" << 4 << "4";
  QTest::newRow("0") << "Zoom=0\n" << 4 << "4";
  QTest::newRow("no number") << "Zoom=big\n" << 4 << "4";
}

void WindowTest::PhoneScreenZoomIsStored() {
  QFETCH(QString, stored);
  QFETCH(int, zoom);
  QFETCH(QString, written);
  const std::string settings = std::string(kQuiet) + "[Phone Screen]\n" + stored.toStdString();
  WindowFixture fixture(settings.c_str());
  TForm1& window = fixture.Open();
  ShowAndWait(window);

  QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
  QVERIFY(window.PhoneScreen() != nullptr);
  QVERIFY(window.PhoneScreen()->isVisible());
  QCOMPARE(window.PhoneScreen()->windowTitle(), QStringLiteral("Tarnvik - phone screen"));
  QCOMPARE(window.PhoneScreen()->Zoom(), zoom);
  fixture.Close();
  QVERIFY(!window.PhoneScreen()->isVisible());

  const auto lines = fixture.ReadSettings();
  const auto line = std::find_if(lines.begin(), lines.end(), [](const SettingsLine& l) {
    return l.section == "Phone Screen" && l.key == "Zoom";
  });
  QVERIFY(line != lines.end());
  QCOMPARE(QString::fromStdString(line->value), written);
}
