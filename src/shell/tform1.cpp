// The window's construction: its fixed design, the handlers' connections, and the start-up
// sequence run before the window is first shown.

#include "shell/tform1.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QSystemTrayIcon>
#include <QTabWidget>

#include "recording/live_recording.h"
#include "screenshot/color_depth.h"
#include "serial/tat_command.h"
#include "shell/diagnosis_dialog.h"
#include "shell/greyable_check_box.h"
#include "shell/map_menus_dialog.h"
#include "shell/message_box.h"
#include "shell/outline_shape.h"
#include "shell/overstrike_label.h"
#include "shell/phone_screen_window.h"
#include "shell/picture_image.h"
#include "shell/picture_view.h"
#include "shell/port_list_box.h"
#include "shell/screen_zoom.h"
#include "shell/window_font.h"
#include "shell/window_front_end.h"
#include "shell/window_look.h"

// Resources of a static library are registered by hand (outside any namespace).
static void InitShellResources() { Q_INIT_RESOURCE(tarnvik); }

namespace {

// The drop-down rows of the pick-only lists are plain text lines 16 pixels high.
class SixteenPixelRows : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The width still comes from the base delegate, so long entries keep their room; just the height
  // is replaced by the fixed 16 pixels.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
  }
};

// Combo boxes of the design are 21 pixels high; only their width is given.
constexpr int kListHeight = 21;

// A caller that needs a subclass of QComboBox builds it first and passes it as `list`; `parent` is
// then unused, so that list must already have its own parent. Without one a plain QComboBox is
// made under `parent`.
QComboBox* PickList(QWidget* parent, const char* name, int left, int top, int width,
                    bool sixteenPixelRows = true, QComboBox* list = nullptr) {
  if (list == nullptr) list = new QComboBox(parent);
  list->setObjectName(name);
  list->setEditable(false);
  list->setGeometry(left, top, width, kListHeight);
  // A view does not take ownership of its delegate, so the list is made its parent and deletes it.
  if (sixteenPixelRows) list->setItemDelegate(new SixteenPixelRows(list));
  return list;
}

QLabel* AutoLabel(QWidget* parent, const char* name, int left, int top, const QString& text) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->move(left, top);
  // The text goes in last through the sizing helper, so callers give a position and no width; a
  // longer text simply makes a wider label.
  SetAutoSizedText(label, text);
  return label;
}

// A bold label in its colour, sized to its text.
QLabel* BoldLabel(QWidget* parent, const char* name, int left, int top, const QColor& colour,
                  const QString& text) {
  auto* label = new OverstrikeLabel(parent);
  label->setObjectName(name);
  label->move(left, top);
  SetTextColour(label, colour);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  // Sizing has to follow setFont: bold text is wider, and a size measured with the normal font
  // would cut it off.
  SetAutoSizedText(label, text);
  return label;
}

QPushButton* Button(QWidget* parent, const char* name, QRect place, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(place);
  return button;
}

GreyableCheckBox* CheckBox(QWidget* parent, const char* name, QRect place, const QString& text) {
  auto* box = new GreyableCheckBox(text, parent);
  box->setObjectName(name);
  box->setGeometry(place);
  return box;
}

QGroupBox* Group(QWidget* parent, const char* name, QRect place, const QString& title) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(name);
  group->setGeometry(place);
  return group;
}

}  // namespace

// The steps depend on each other: resources before the controls that load pictures from them,
// controls before the connections that dereference them, and connections before FormCreate, so
// that a check state changed during start-up already runs its handler. The front end is built from
// `*this` in the initialiser list, when no control exists yet.
TForm1::TForm1(TATCommand& port, platform::SettingsLocation settings, PortEnumerator enumeratePorts,
               QWidget* parent)
    : QWidget(parent),
      port_(port),
      settings_(std::move(settings)),
      enumeratePorts_(std::move(enumeratePorts)),
      frontEnd_(std::make_unique<WindowFrontEnd>(*this)),
      applicationTitle_(QStringLiteral("Tarnvik")) {
  InitShellResources();
  // An empty std::function means that the caller gave no enumerator. The default captures `this`
  // and reads port_ at each call, so it is usable just as long as the window and the port both
  // live.
  if (!enumeratePorts_) {
    enumeratePorts_ = [this](std::vector<std::string>& list) { port_.EnumeratePorts(list); };
  }
  // Installed before FormCreate, so whatever the start-up sequence does with the port already
  // finds this window's front end in place.
  port_.SetFrontEnd(frontEnd_.get());
  CreateControls();
  ConnectHandlers();
  // The start-up sequence is one user action: each failure in it is shown once.
  WindowFrontEnd::Action startUp(*frontEnd_);
  // Runs while `startUp` is alive; that action ends with the constructor's scope, after the whole
  // sequence.
  FormCreate();
}

// The front end is taken back only while it is still this window's own, so one installed by
// somebody else in the meantime stays. The destructor has to be defined in a source file that
// includes the full classes: the header merely forward-declares several types that its unique_ptr
// members delete.
TForm1::~TForm1() {
  // The port outlives the window (the program's global does); it must not keep a dangling
  // front end.
  if (port_.Ui() == frontEnd_.get()) port_.SetFrontEnd(nullptr);
}

WindowFrontEnd& TForm1::Ui() { return *frontEnd_; }

void TForm1::SetApplicationTitle(const QString& title) {
  applicationTitle_ = title;
  // The text of the minimised window's entry, where the desktop shows one.
  setWindowIconText(title);
  // The tray hint takes at most 63 characters and keeps the previous one otherwise.
  if (title.size() <= 63) {
    // The hint and the tool tip change together or not at all. A title of 63 characters replaces
    // both; one of 64 leaves them as they were, although applicationTitle_ and the icon text above
    // have already taken the new title.
    trayHint_ = title;
    TrayIcon1->setToolTip(title);
  }
}

// Asked afresh for each box, so the same handler gets a box without a parent during start-up and
// one over the window later on.
QWidget* TForm1::MessageParent() { return isVisible() ? this : nullptr; }

// Qt does not support exceptions thrown through its event loop, so slots are wrapped in this and
// nothing thrown by `handler` itself gets past the two catch clauses. The rest of the failed
// handler is skipped; work it had already done is not undone.
void TForm1::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowDefaultErrorBox(MessageParent(), applicationTitle_, error.what());
  } catch (...) {
    // Something not derived from std::exception carries no text to quote, so the box gets an empty
    // message.
    ShowDefaultErrorBox(MessageParent(), applicationTitle_, std::string());
  }
}

// The action is opened outside Guarded, so it is still open while the box for an escaped exception
// is shown, and that box belongs to the same user action.
void TForm1::UserAction(const std::function<void()>& handler) {
  WindowFrontEnd::Action action(*frontEnd_);
  Guarded(handler);
}

// The picture is converted once per repaint and the resulting image goes to every connected view.
// An empty picture becomes a null image, which clears Image2.
void TForm1::ShowPicture(const Picture& picture) { emit PictureRepainted(PictureImage(picture)); }

// Runs once, from the constructor. Every control gets a Qt parent, which deletes it, so the public
// pointers own nothing. Positions are relative to that parent: the page or group box, not the
// window. No handler is connected yet, so states set here trigger nothing.
void TForm1::CreateControls() {
  setObjectName("Form1");
  // The version is joined to the title by the compiler, so TARNVIK_VERSION must be defined as a
  // string literal.
  setWindowTitle(QStringLiteral("Tarnvik v" TARNVIK_VERSION));
  setWindowIcon(QIcon(QStringLiteral(":/tarnvik/tarnvik-icon.png")));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // The width also keeps the developer buttons out of sight: the leftmost of them start at x =
  // 472, ten pixels beyond the 462 of the window. A window wider than 472 would begin to show
  // them.
  setFixedSize(462, 484);
  // The button face as the window's background. (Not by background role: children would
  // inherit it and draw their texts in the button-text colour, over their own colours.)
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  // Set before any child exists, because the labels below are sized to their text as they are made
  // and inherit this font.
  setFont(WindowFont());
  // The same position as the fallbacks of kTop and kLeft in the settings table.
  move(100, 100);

  // Created in the focus order of the design: Qt's tab chain follows the order of creation.
  MainMenu = new QTabWidget(this);
  MainMenu->setObjectName("MainMenu");
  MainMenu->setGeometry(8, 8, 441, 345);

  // --- "make an screenshot"
  TabSheet5 = new QWidget;
  TabSheet5->setObjectName("TabSheet5");
  // addTab hands the page to the tab widget, which owns it from here on. Adding it before its
  // controls are made lets them inherit the window's font in time for the labels to be measured.
  MainMenu->addTab(TabSheet5, QStringLiteral("make an screenshot"));
  Label2 = AutoLabel(TabSheet5, "Label2", 8, 8,
                     QStringLiteral("Select the color depth of your mobile here:"));
  SetTextColour(Label2, kGreen);
  cmbColors = PickList(TabSheet5, "cmbColors", 8, 24, 233, /*sixteenPixelRows=*/false);
  // The rows follow ColorDepths() in order, so a row's index is also the index of its depth in
  // that table. The length is passed along with the text, so no terminating zero is relied on.
  for (const ColorDepth& depth : ColorDepths())
    cmbColors->addItem(
        QString::fromUtf8(depth.entryText.data(), static_cast<qsizetype>(depth.entryText.size())));
  cmbColors->setCurrentIndex(0);
  txtLog = new QPlainTextEdit(TabSheet5);
  txtLog->setObjectName("txtLog");
  txtLog->setGeometry(8, 48, 417, 121);
  // With the bar always present the lines keep the same width as the log fills, instead of
  // wrapping anew when a bar appears.
  txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The capture writes the log; the user reads, selects and copies it, and Tab goes on.
  txtLog->setReadOnly(true);
  txtLog->setTabChangesFocus(true);
  ScreenshotProgess = new QProgressBar(TabSheet5);
  ScreenshotProgess->setObjectName("ScreenshotProgess");
  ScreenshotProgess->setGeometry(8, 176, 417, 17);
  ScreenshotProgess->setRange(0, 100);
  ScreenshotProgess->setValue(0);
  ScreenshotProgess->setTextVisible(false);
  ScreenshotProgess->hide();
  cmdDownloadScreen =
      Button(TabSheet5, "cmdDownloadScreen", {176, 200, 249, 49}, "download the screen");
  cmdCancel = Button(TabSheet5, "cmdCancel", {176, 256, 249, 49}, "cancel");
  cmdCancel->hide();
  Shape2 = new OutlineShape(TabSheet5);
  Shape2->setObjectName("Shape2");
  // One pixel larger than Image2 on each side: left 7 against 8, right 7 + 103 = 110 against 8 +
  // 101 = 109, and likewise from top to bottom. Being created first, the outline lies beneath the
  // picture; move or resize the two together.
  Shape2->setGeometry(7, 207, 103, 82);
  Image2 = new PictureView(TabSheet5);
  Image2->setObjectName("Image2");
  Image2->setGeometry(8, 208, 101, 80);
  // Without this policy customContextMenuRequested is not emitted and the "Save Bitmap" menu would
  // not open.
  Image2->setContextMenuPolicy(Qt::CustomContextMenu);
  Label1 =
      AutoLabel(TabSheet5, "Label1", 8, 296, QStringLiteral("Tip: right click to save picture"));
  SetTextColour(Label1, kGreen);
  // Its left edge, 568, lies beyond the 441 pixels of the tab widget, so the label would stay out
  // of view even when shown.
  lblBFBmode = BoldLabel(TabSheet5, "lblBFBmode", 568, 8, kRed, QStringLiteral("bfb mode offline"));
  lblBFBmode->hide();

  // --- "setup"
  TabSheet7 = new QWidget;
  TabSheet7->setObjectName("TabSheet7");
  MainMenu->addTab(TabSheet7, QStringLiteral("setup"));
  GroupBox1 = Group(TabSheet7, "GroupBox1", {8, 8, 345, 177}, "COM Port Settings");
  Label29 = AutoLabel(GroupBox1, "Label29", 8, 24, QStringLiteral("Port:"));
  auto* portList = new PortListBox(GroupBox1);
  cmbPort = PickList(GroupBox1, "cmbPort", 64, 24, 265, true, portList);
  // Set through `portList`, as cmbPort is a plain QComboBox pointer and does not know this method.
  // The handler runs before the base class opens the popup, so entries it adds are in that same
  // drop-down. Guarded keeps a failed search from preventing the list from opening.
  portList->SetAboutToDropDown([this] { Guarded([this] { cmbPortDropDown(); }); });
  cmbAutoDetectPorts =
      CheckBox(GroupBox1, "cmbAutoDetectPorts", {184, 48, 145, 17}, "auto detect COM Ports");
  cmbAutoDetectPorts->setCheckState(Qt::Checked);
  Label30 = AutoLabel(GroupBox1, "Label30", 8, 72, QStringLiteral("Baudrate:"));
  cmbBaudrate = PickList(GroupBox1, "cmbBaudrate", 64, 72, 209);
  chkBaudrateAuto = CheckBox(GroupBox1, "chkBaudrateAuto", {280, 72, 41, 17}, "auto");
  chkBaudrateAuto->setCheckState(Qt::Unchecked);
  chkBaudrateAuto->setEnabled(false);
  Label31 = AutoLabel(GroupBox1, "Label31", 8, 96, QStringLiteral("Parity:"));
  cmbParity = PickList(GroupBox1, "cmbParity", 64, 96, 265);
  cmbParity->setEnabled(false);
  Label33 = AutoLabel(GroupBox1, "Label33", 8, 120, QStringLiteral("Stopbits:"));
  cmbStopBits = PickList(GroupBox1, "cmbStopBits", 64, 120, 265);
  cmbStopBits->setEnabled(false);
  Label32 = AutoLabel(GroupBox1, "Label32", 8, 144, QStringLiteral("Databits:"));
  cmbDataBits = PickList(GroupBox1, "cmbDataBits", 64, 144, 265);
  cmbDataBits->setEnabled(false);
  GroupBox20 = Group(TabSheet7, "GroupBox20", {8, 192, 105, 41}, "Tray Icon");
  chkTrayIcon = CheckBox(GroupBox20, "chkTrayIcon", {8, 16, 89, 17}, "use tray icon");
  chkTrayIcon->setCheckState(Qt::Unchecked);
  GroupBox2 = Group(TabSheet7, "GroupBox2", {120, 192, 185, 41}, "256 colors display");
  chkDisplayTypeClear =
      CheckBox(GroupBox2, "chkDisplayTypeClear", {8, 16, 129, 17}, "Use Clear Display");
  chkDisplayTypeClear->setCheckState(Qt::Unchecked);

  // --- "about"
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  MainMenu->addTab(TabSheet1, QStringLiteral("about"));
  Image1 = new QLabel(TabSheet1);
  Image1->setObjectName("Image1");
  Image1->setPixmap(QPixmap(QStringLiteral(":/tarnvik/tarnvik-about.png")));
  Image1->move(4, 8);
  // No layout manages the label, so it has to be sized by hand, and only after the pixmap is set,
  // since the size comes from it.
  Image1->adjustSize();
  MainMenu->setCurrentIndex(0);

  // --- Connection panel
  GroupBox10 = Group(this, "GroupBox10", {8, 360, 201, 73}, "Connection");
  cmdClosePort = Button(GroupBox10, "cmdClosePort", {8, 16, 185, 25}, "close Port:");
  cmdClosePort->hide();
  lblLinkActive =
      BoldLabel(GroupBox10, "lblLinkActive", 7, 52, kRed, QStringLiteral("connection not active"));

  // --- Phone identification panel
  GroupBox11 = Group(this, "GroupBox11", {216, 360, 145, 73}, "Info");
  Label6 = AutoLabel(GroupBox11, "Label6", 8, 16, QStringLiteral("Typ:"));
  lblMobileTyp = AutoLabel(GroupBox11, "lblMobileTyp", 40, 16, QStringLiteral("---"));
  Label22 = AutoLabel(GroupBox11, "Label22", 8, 32, QStringLiteral("SW Version:"));
  lblMobileSWVersion = AutoLabel(GroupBox11, "lblMobileSWVersion", 72, 32, QStringLiteral("---"));
  cmdRereadPhoneInfo = Button(GroupBox11, "cmdRereadPhoneInfo", {8, 48, 129, 17}, "read");

  Label20 = new QLabel(QStringLiteral("by the Tarnvik developers"), this);
  Label20->setObjectName("Label20");
  // Ends at 305 + 136 = 441, as the link below does with 224 + 217 = 441, so the two right-aligned
  // texts share one right edge.
  Label20->setGeometry(305, 440, 136, 13);
  Label20->setAlignment(Qt::AlignRight | Qt::AlignTop);
  SetTextColour(Label20, kBlue);

  OmbrelLink = new OverstrikeLabel(this);
  OmbrelLink->setObjectName("OmbrelLink");
  OmbrelLink->setText(QStringLiteral("please visit: Ombrel"));
  OmbrelLink->setGeometry(224, 456, 217, 13);
  OmbrelLink->setAlignment(Qt::AlignRight | Qt::AlignTop);
  OmbrelLink->setCursor(Qt::PointingHandCursor);
  // TARNVIK_MAKER_URL must be a string literal too, as QStringLiteral builds its text at compile
  // time.
  OmbrelLink->setToolTip(QStringLiteral(TARNVIK_MAKER_URL));
  SetTextColour(OmbrelLink, kBlue);
  QFont linkFont = OmbrelLink->font();
  linkFont.setBold(true);
  OmbrelLink->setFont(linkFont);

  // --- Developer buttons, in their focus order.
  cmdQuitBFB = Button(this, "cmdQuitBFB", {472, 40, 75, 25}, "Quit BFB");
  Button9 = Button(this, "Button9", {560, 128, 75, 25}, "DisplayType?");
  cmdGetDispBufferAddress =
      Button(this, "cmdGetDispBufferAddress", {480, 192, 153, 25}, "Get Display Buffer Address");
  Button2 = Button(this, "Button2", {560, 36, 75, 25}, "restore disp");
  Button1 = Button(this, "Button1", {560, 8, 81, 25}, "redirect disp");
  Button8 = Button(this, "Button8", {560, 96, 75, 25}, "BFB Opened?");
  Button7 = Button(this, "Button7", {560, 64, 75, 25}, "Ping");
  cmdStartBFB = Button(this, "cmdStartBFB", {472, 8, 75, 25}, "start BFB");
  Button3 = Button(this, "Button3", {560, 160, 75, 25}, "HighSpeed");
  // The chain from the identification panel on, stated explicitly as the design has it.
  QWidget* chain[] = {cmdRereadPhoneInfo, cmdQuitBFB, Button9, Button2, Button1, Button8, Button7,
                      cmdStartBFB,        Button3};
  // setTabOrder places its second widget directly after its first, so the pairs must be stated
  // from front to back; a shuffled order would break up links already made.
  setTabOrder(chain[0], chain[1]);
  setTabOrder(chain[1], chain[2]);
  // cmdGetDispBufferAddress is not in the array but is spliced in between chain[2] and chain[3],
  // that is between Button9 and Button2.
  setTabOrder(chain[2], cmdGetDispBufferAddress);
  setTabOrder(cmdGetDispBufferAddress, chain[3]);
  // With nine entries i runs from 3 to 7, and the last pair is chain[7] and chain[8]: cmdStartBFB,
  // then Button3.
  for (std::size_t i = 3; i + 1 < std::size(chain); ++i) setTabOrder(chain[i], chain[i + 1]);

  // Takes the window's icon, which must therefore be set earlier. A tray icon starts invisible, so
  // creating it puts nothing in the tray yet.
  TrayIcon1 = new QSystemTrayIcon(windowIcon(), this);
  TrayIcon1->setObjectName("TrayIcon1");
  TrayIcon1->setToolTip(QStringLiteral("Tarnvik"));

  PopupSaveBMP = new QMenu(this);
  PopupSaveBMP->setObjectName("PopupSaveBMP");
  SaveBitmap1 = PopupSaveBMP->addAction(QStringLiteral("Save Bitmap"));
  SaveBitmap1->setObjectName("SaveBitmap1");
}

QFileDialog* TForm1::SavePictureDialog() {
  // Made when first needed: Qt's file dialog writes its own settings file into the user's
  // configuration folder when it goes, and a window that was only looked at must leave none.
  if (SavePictureDialog1 == nullptr) {
    SavePictureDialog1 = new QFileDialog(this);
    SavePictureDialog1->setObjectName("SavePictureDialog1");
    SavePictureDialog1->setAcceptMode(QFileDialog::AcceptSave);
    // Added to a name typed without a suffix. A name typed as "x.png" keeps its ending, which is
    // how SaveBitmap1Click can be asked for PNG data although the filter lists bitmaps alone.
    SavePictureDialog1->setDefaultSuffix(QStringLiteral("bmp"));
    SavePictureDialog1->setNameFilter(QStringLiteral("Bitmaps (*.bmp)"));
  }
  // The same dialog is returned from the second call on, so what it holds from its last use is
  // still there.
  return SavePictureDialog1;
}

// Run once, after CreateControls; a second run would connect every handler twice. Buttons, lists
// and the save menu go through UserAction, while the remaining handlers connected here with a
// wrapper use Guarded alone.
void TForm1::ConnectHandlers() {
  // The slot keeps its own copy of the member pointer, since `handler` is gone when onClick
  // returns. The inner lambda may capture by reference because UserAction calls it before
  // returning.
  auto onClick = [this](QPushButton* button, void (TForm1::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { UserAction([&] { (this->*handler)(); }); });
  };
  onClick(cmdClosePort, &TForm1::cmdClosePortClick);
  onClick(cmdDownloadScreen, &TForm1::cmdDownloadScreenClick);
  // A capture handles events inside its own click handler, so this click can run nested in that
  // one, with a second action opened while the first is still open.
  onClick(cmdCancel, &TForm1::cmdCancelClick);
  onClick(cmdRereadPhoneInfo, &TForm1::cmdRereadPhoneInfoClick);
  onClick(cmdStartBFB, &TForm1::cmdStartBFBClick);
  onClick(cmdQuitBFB, &TForm1::cmdQuitBFBClick);
  onClick(Button1, &TForm1::Button1Click);
  onClick(Button2, &TForm1::Button2Click);
  onClick(Button3, &TForm1::Button3Click);
  onClick(Button7, &TForm1::Button7Click);
  onClick(Button8, &TForm1::Button8Click);
  onClick(Button9, &TForm1::Button9Click);
  onClick(cmdGetDispBufferAddress, &TForm1::cmdGetDispBufferAddressClick);

  // A user's pick runs cmbPortChange; a selection made in code does not.
  for (QComboBox* list : {cmbPort, cmbBaudrate, cmbParity, cmbStopBits, cmbDataBits}) {
    // The chosen index is dropped: all five lists share one handler, which is not told which of
    // them was used.
    connect(list, &QComboBox::activated, this, [this] { UserAction([this] { cmbPortChange(); }); });
  }
  // Any change of state, also one made in code, runs the click handler.
  connect(chkBaudrateAuto, &QCheckBox::stateChanged, this,
          [this] { Guarded([this] { chkBaudrateAutoClick(); }); });
  connect(cmbAutoDetectPorts, &GreyableCheckBox::mouseReleased, this,
          [this] { UserAction([this] { cmbAutoDetectPortsMouseUp(); }); });
  // A QLabel has no signals for the pointer entering or leaving, nor for a plain click, so the
  // window watches the label's events through its eventFilter.
  OmbrelLink->installEventFilter(this);
  txtLog->installEventFilter(this);

  connect(Image2, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupSaveBMP->popup(Image2->mapToGlobal(at)); });
  // popup() returns at once without waiting for a choice, so the choice arrives here through the
  // menu entry's own signal.
  connect(SaveBitmap1, &QAction::triggered, this,
          [this] { UserAction([this] { SaveBitmap1Click(); }); });

  // Beyond the design: the picture enlarged in a window of its own, and copied.
  connect(this, &TForm1::PictureRepainted, Image2, &PictureView::SetImage);
  connect(Image2, &PictureView::DoubleClicked, this,
          [this] { Guarded([this] { ShowPhoneScreen(); }); });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this), &QShortcut::activated, this,
          [this] { Guarded([this] { ShowPhoneScreen(); }); });
  // Text selected in the log is what the user means to copy, wherever the focus is now.
  connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, [this] {
    Guarded([this] { txtLog->textCursor().hasSelection() ? txtLog->copy() : CopyPicture(); });
  });

  connect(TrayIcon1, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            // Single, middle and context clicks also arrive through this signal and are ignored.
            if (reason != QSystemTrayIcon::DoubleClick) return;
            // Brings back a hidden or minimised window. It comes first because a window that is
            // not visible cannot be raised into view or given the focus by the two calls after it.
            showNormal();
            raise();
            activateWindow();
          });
}
