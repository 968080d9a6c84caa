/*
 * Shows the phone's picture, gives it out as copies and files, and turns clicks and keys into
 * signals for the owner. The constructor builds the controls in a fixed order, and later methods
 * use the pointers set there without checking them. Images come in through ShowImage to the view,
 * whose factor feeds the status line; copies and files take FilePicture instead, enlarged by
 * FileFactor. The window never talks to the phone itself: the live view, recording, keys and
 * diagnosis leave as signals, and what runs comes back through the setters. The dialogs share
 * lastFolder_.
 */
#include "shell/phone_screen_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <optional>

#include "bfb/line_speeds.h"
#include "recording/numbered_name.h"
#include "recording/png_file.h"
#include "recording/png_sequence_sink.h"
#include "recording/recording_file.h"
#include "screenshot/bmp_file.h"
#include "screenshot/picture.h"
#include "screenshot/scale_picture.h"
#include "shell/phone_keys.h"
#include "shell/picture_image.h"
#include "shell/screen_zoom.h"
#include "shell/zoomed_picture_view.h"

// Nothing is reported while the window is built: the first zoom goes straight to the view and the
// list, so ZoomChanged comes only from later calls of SetZoom.
PhoneScreenWindow::PhoneScreenWindow(const Picture& picture, int zoom,
                                     std::function<void(const std::string&)> showError)
    : picture_(picture), showError_(std::move(showError)) {
  setObjectName("PhoneScreen");
  setWindowTitle(QStringLiteral("Tarnvik - phone screen"));

  // The order matters: BuildStatusLine connects to View, which BuildView creates, and the action
  // builders add to ToolBar, so both must exist first.
  QScrollArea* scroller = BuildView(zoom);
  ToolBar = addToolBar(QStringLiteral("Picture"));
  ToolBar->setObjectName("PhoneScreenToolBar");
  ToolBar->setMovable(false);
  BuildPictureActions();
  ToolBar->addSeparator();
  BuildZoomControls(zoom);
  ToolBar->addSeparator();
  BuildPhoneActions();
  BuildStatusLine();
  BuildContextMenu(scroller);
  // With the focus in the picture area, arrow keys would scroll it; the filter sees key presses
  // first and can pass them on as phone keys.
  scroller->installEventFilter(this);
  View->installEventFilter(this);
  // Needed once by hand, since the view got its zoom before FactorChanged was connected to
  // ShowStatus.
  ShowStatus();

  // Room for the picture at its zoom (4x at "fit"), tool bar and status line included.
  resize(sizeHint().expandedTo(View->sizeHint() + QSize(24, 80)));
}

QScrollArea* PhoneScreenWindow::BuildView(int zoom) {
  View = new ZoomedPictureView(this);
  View->setObjectName("PhoneScreenView");
  View->SetZoom(zoom);
  auto* scroller = new QScrollArea(this);
  scroller->setWidgetResizable(true);
  scroller->setAlignment(Qt::AlignCenter);
  scroller->setWidget(View);
  setCentralWidget(scroller);
  return scroller;
}

// Copy and save: what the window gives of its picture.
void PhoneScreenWindow::BuildPictureActions() {
  CopyAction = ToolBar->addAction(QStringLiteral("Copy"), this, [this] { CopyPicture(); });
  CopyAction->setShortcut(QKeySequence::Copy);
  SavePngAction = ToolBar->addAction(QStringLiteral("Save as PNG"), this, [this] { SavePng(); });
  SavePngAction->setShortcut(QKeySequence::Save);
  SaveBmpAction = ToolBar->addAction(QStringLiteral("Save as BMP"), this, [this] { SaveBmp(); });
}

// The zoom list, "1:1" for files, and zooming by keys.
void PhoneScreenWindow::BuildZoomControls(int zoom) {
  ZoomList = new QComboBox(ToolBar);
  ZoomList->setObjectName("ZoomList");
  // Each entry carries its zoom as item data, so the rest of the code looks entries up by value
  // with findData and does not depend on their positions.
  for (int factor = 1; factor <= kMaxZoom; ++factor)
    ZoomList->addItem(QStringLiteral("%1x").arg(factor), factor);
  ZoomList->addItem(QStringLiteral("fit"), kFitZoom);
  ZoomList->setCurrentIndex(ZoomList->findData(zoom));
  ToolBar->addWidget(ZoomList);
  // QComboBox emits activated only for the user's choice, so SetZoom can set the list's index
  // without being called again from here.
  connect(ZoomList, &QComboBox::activated, this,
          [this](int index) { SetZoom(ZoomList->itemData(index).toInt()); });
  ActualSizeAction = ToolBar->addAction(QStringLiteral("1:1"));
  ActualSizeAction->setCheckable(true);
  ActualSizeAction->setToolTip(QStringLiteral("Copy and save as PNG without the zoom"));

  // From the factor shown, so "fit" goes on from what it shows.
  auto* zoomIn = new QAction(QStringLiteral("Zoom in"), this);
  zoomIn->setShortcut(QKeySequence::ZoomIn);
  connect(zoomIn, &QAction::triggered, this, [this] { SetZoom(std::min(kMaxZoom, Factor() + 1)); });
  auto* zoomOut = new QAction(QStringLiteral("Zoom out"), this);
  zoomOut->setShortcut(QKeySequence::ZoomOut);
  connect(zoomOut, &QAction::triggered, this, [this] { SetZoom(std::max(1, Factor() - 1)); });
  // These two are in no tool bar or menu; adding them to the window is what makes their shortcuts
  // work. At "fit" showing 3x, zooming in sets a fixed 4x and zooming out a fixed 2x.
  addActions({zoomIn, zoomOut});
}

// What drives the phone: the live view's line speed, the live view, its recording, the return
// to AT mode and the keys.
void PhoneScreenWindow::BuildPhoneActions() {
  LineSpeedList = new QComboBox(ToolBar);
  LineSpeedList->setObjectName("LineSpeedList");
  // The leading :: is needed because inside the class LineSpeed names the member function, which
  // hides the global type.
  for (const ::LineSpeed* speed : OfferedHighSpeeds())
    LineSpeedList->addItem(QStringLiteral("%1 baud").arg(speed->baud), speed->baud);
  // Only a starting choice; SetLineSpeed can replace it afterwards without LineSpeedChanged being
  // emitted.
  LineSpeedList->setCurrentIndex(
      LineSpeedList->findData(LineSpeedOf(LineSpeedRole::kHighSpeed).baud));
  LineSpeedList->setToolTip(
      QStringLiteral("The line speed the live view asks for in BFB mode; a phone or cable that "
                     "does not take it goes on at 115200 baud"));
  ToolBar->addWidget(LineSpeedList);
  connect(LineSpeedList, &QComboBox::activated, this,
          [this](int index) { emit LineSpeedChanged(LineSpeedList->itemData(index).toInt()); });
  // A click ticks or unticks a checkable action before the signal goes out, so the tick is
  // provisional until the owner calls SetLiveRunning with what really runs. The same holds for
  // "Record" and SetRecording.
  LiveAction = ToolBar->addAction(QStringLiteral("Live"), this, [this] { emit LiveRequested(); });
  LiveAction->setCheckable(true);
  LiveAction->setShortcut(QKeySequence(Qt::Key_F5));
  LiveAction->setToolTip(QStringLiteral("Follow the phone's display frame after frame (F5)"));
  RecordAction =
      ToolBar->addAction(QStringLiteral("Record"), this, [this] { emit RecordRequested(); });
  RecordAction->setCheckable(true);
  RecordAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  RecordAction->setToolTip(
      QStringLiteral("Record the live view as an animation or numbered pictures (Ctrl+R)"));
  ReturnPhoneAction = ToolBar->addAction(QStringLiteral("Return phone to normal mode"), this,
                                         [this] { emit ReturnPhoneRequested(); });
  ReturnPhoneAction->setToolTip(
      QStringLiteral("A phone that answers nothing after a run was killed may still be in BFB "
                     "mode: find it and send it back to AT mode"));
  KeysAction = ToolBar->addAction(QStringLiteral("Keys"));
  KeysAction->setCheckable(true);
  KeysAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  KeysAction->setToolTip(
      QStringLiteral("Drive the phone from the computer: digits, * #, arrows, Enter and "
                     "Backspace (soft keys), Escape (end), or the keypad (Ctrl+K)"));
  // Comes after KeysAction is made, because the event filter installed on the keypad reads that
  // action, and before the connection below, because ShowKeypad uses Keypad.
  BuildKeypad();
  // Connected to toggled and not to triggered, so that unticking from code, as eventFilter and
  // closeEvent do, hides the keypad as well.
  connect(KeysAction, &QAction::toggled, this, [this](bool shown) { ShowKeypad(shown); });
}

// The picture's context menu: what concerns the connection rather than the picture.
void PhoneScreenWindow::BuildContextMenu(QScrollArea* scroller) {
  DiagnoseAction = new QAction(QStringLiteral("Diagnose the connection..."), this);
  DiagnoseAction->setToolTip(
      QStringLiteral("Check the port, the system and the phone step by step, as tarnvik-cli "
                     "doctor does"));
  connect(DiagnoseAction, &QAction::triggered, this, [this] { emit DiagnoseRequested(); });
  MapMenusAction = new QAction(QStringLiteral("Map menus..."), this);
  MapMenusAction->setToolTip(
      QStringLiteral("Press the phone's keys screen after screen and write an atlas of its "
                     "menus into a folder, as tarnvik-cli explore does"));
  connect(MapMenusAction, &QAction::triggered, this, [this] { emit MapMenusRequested(); });
  // With this policy Qt builds the context menu from the scroller's own actions, so an action
  // added to the scroller appears in it without further code.
  scroller->setContextMenuPolicy(Qt::ActionsContextMenu);
  scroller->addAction(DiagnoseAction);
  scroller->addAction(MapMenusAction);
}

// The live view's status on the left, the zoom and size on the right.
void PhoneScreenWindow::BuildStatusLine() {
  LiveStatusText = new QLabel(this);
  LiveStatusText->setObjectName("PhoneScreenLiveStatus");
  // Permanent widgets are not hidden by showMessage, so the live status and the picture's size
  // stay visible while notes and warnings come and go. The stretch of 1 gives this label the spare
  // width.
  statusBar()->addPermanentWidget(LiveStatusText, 1);
  StatusText = new QLabel(this);
  StatusText->setObjectName("PhoneScreenStatus");
  statusBar()->addPermanentWidget(StatusText);
  connect(View, &ZoomedPictureView::FactorChanged, this, [this] { ShowStatus(); });
}

// The status text is redone here only when a picture appears or goes away: had one and the new one
// is null, or had none and the new one is not. This spares the work on each repaint of a running
// capture; changes of factor reach ShowStatus through FactorChanged.
void PhoneScreenWindow::ShowImage(const QImage& image) {
  const bool hadPicture = !View->Image().isNull();
  View->SetImage(image);
  if (hadPicture == image.isNull()) ShowStatus();
}

int PhoneScreenWindow::Zoom() const { return View->Zoom(); }

int PhoneScreenWindow::LineSpeed() const { return LineSpeedList->currentData().toInt(); }

// findData gives -1 for a speed that is not offered, and the list then keeps its choice. Setting
// the index from code does not emit activated, so a speed loaded from the settings is not reported
// back as a change.
void PhoneScreenWindow::SetLineSpeed(int baud) {
  const int index = LineSpeedList->findData(baud);
  if (index >= 0) LineSpeedList->setCurrentIndex(index);
}

// The early return keeps ZoomChanged to real changes: zooming in at kMaxZoom, or choosing the
// entry already set, reports nothing. View, list and signal are kept in step here, so later zoom
// changes should go through this method.
void PhoneScreenWindow::SetZoom(int zoom) {
  if (zoom == View->Zoom()) return;
  View->SetZoom(zoom);
  ZoomList->setCurrentIndex(ZoomList->findData(zoom));
  emit ZoomChanged(zoom);
}

int PhoneScreenWindow::Factor() const { return View->Factor(); }

int PhoneScreenWindow::FileFactor() const { return ActualSizeAction->isChecked() ? 1 : Factor(); }

// A default QSize counts as empty, so a null image leads to "no picture yet". Otherwise the text
// reads like "100 x 80, shown at 2x", where the size is the image's own, before enlarging.
void PhoneScreenWindow::ShowStatus() {
  const QSize size = View->Image().isNull() ? QSize() : View->Image().size();
  const QString shown = QStringLiteral("shown at %1x").arg(Factor());
  StatusText->setText(
      size.isEmpty()
          ? QStringLiteral("no picture yet")
          : QStringLiteral("%1 x %2, %3").arg(size.width()).arg(size.height()).arg(shown));
}

void PhoneScreenWindow::CopyPicture() {
  if (FilePicture().Empty()) return;
  QApplication::clipboard()->setImage(EnlargedImage(PictureImage(FilePicture()), FileFactor()));
  statusBar()->showMessage(QStringLiteral("Copied to the clipboard"), 3000);
}

// The returned name may differ from the one typed, because a counter can be inserted. An empty
// result stands alike for a cancelled dialog and for a refusal to write over an earlier recording.
QString PhoneScreenWindow::AskRecordingFile() {
  // One filter a format that can be written to a file, in the table's order; each filter's
  // ending is what a name typed without one gets.
  QStringList filters, suffixes;
  // filters and suffixes grow together, one entry each per format, so that an index into one fits
  // the other. A pattern "*.gif" gives the suffix "gif". At least one format must have openFile,
  // since the first suffix is taken below.
  for (const RecordingFormatRow& row : RecordingFormats()) {
    if (row.openFile == nullptr) continue;
    filters << QStringLiteral("%1 (%2)").arg(QLatin1String(row.description),
                                             QLatin1String(row.filePattern));
    suffixes << QLatin1String(row.filePattern).mid(2);  // after "*."
  }
  // The dialog lives on after the call, for RecordDialog, and is replaced at the next one. At the
  // first call the pointer is null and delete does nothing.
  delete recordDialog_;
  recordDialog_ = new QFileDialog(this);
  recordDialog_->setObjectName("PhoneScreenRecordDialog");
  recordDialog_->setWindowTitle(QStringLiteral("Record the live view"));
  recordDialog_->setAcceptMode(QFileDialog::AcceptSave);
  recordDialog_->setNameFilters(filters);
  recordDialog_->setDefaultSuffix(suffixes.front());
  // The lists are captured by value because the dialog, and with it this connection, outlives the
  // function's locals.
  connect(recordDialog_, &QFileDialog::filterSelected, recordDialog_,
          [this, filters, suffixes](const QString& filter) {
            const qsizetype at = filters.indexOf(filter);
            if (at >= 0) recordDialog_->setDefaultSuffix(suffixes.at(at));
          });
  if (!lastFolder_.isEmpty()) recordDialog_->setDirectory(lastFolder_);
  const int answer = recordDialog_->exec();
  activateWindow();
  if (answer != QDialog::Accepted || recordDialog_->selectedFiles().isEmpty()) return {};
  QString file = recordDialog_->selectedFiles().front();
  lastFolder_ = QFileInfo(file).absolutePath();
  // Numbered pictures need a counter in the name; the user typed a plain picture name.
  std::string ignored;
  // Only a .png name that RecordingFormatFor rejects is changed, so a counter the user typed is
  // kept. Inserting before the last four characters turns "shots.png" into "shots-%03d.png".
  if (file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
      !RecordingFormatFor(QFile::encodeName(file).toStdString(), &ignored))
    file.insert(file.size() - 4, QStringLiteral("-%03d"));
  // The dialog asked about the name typed; numbered pictures write other files, among them the
  // folder's frames.txt, which an earlier recording may have left.
  return MayWriteOverEarlierRecording(file) ? file : QString();
}

// Opens in the folder of the last save or recording but does not change lastFolder_, so choosing
// an atlas folder does not move where the next picture is saved.
QString PhoneScreenWindow::AskAtlasFolder() {
  delete atlasDialog_;
  atlasDialog_ = new QFileDialog(this);
  atlasDialog_->setObjectName("PhoneScreenAtlasDialog");
  atlasDialog_->setWindowTitle(QStringLiteral("The folder for the menus' atlas"));
  atlasDialog_->setFileMode(QFileDialog::Directory);
  atlasDialog_->setOption(QFileDialog::ShowDirsOnly);
  if (!lastFolder_.isEmpty()) atlasDialog_->setDirectory(lastFolder_);
  const int answer = atlasDialog_->exec();
  activateWindow();
  if (answer != QDialog::Accepted || atlasDialog_->selectedFiles().isEmpty()) return {};
  return atlasDialog_->selectedFiles().front();
}

// A name that does not parse as numbered means a single file, for which the file dialog has
// already asked about overwriting. "No" is the default button, so pressing Enter by reflex keeps
// the earlier recording.
bool PhoneScreenWindow::MayWriteOverEarlierRecording(const QString& file) {
  const std::optional<NumberedName> numbered =
      NumberedName::Parse(QFile::encodeName(file).toStdString());
  if (!numbered) return true;
  const std::string earlier = EarlierSequenceFile(*numbered);
  if (earlier.empty()) return true;
  const QMessageBox::StandardButton answer =
      QMessageBox::question(this, QStringLiteral("Record the live view"),
                            QStringLiteral("\"%1\" exists: an earlier recording's. Write over it?")
                                .arg(QFile::decodeName(earlier.c_str())),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  return answer == QMessageBox::Yes;
}

// setChecked does not emit triggered, so showing the state here does not send LiveRequested again.
void PhoneScreenWindow::SetLiveRunning(bool running) { LiveAction->setChecked(running); }

void PhoneScreenWindow::SetRecording(bool recording) { RecordAction->setChecked(recording); }

void PhoneScreenWindow::ShowLiveStatus(const QString& text) { LiveStatusText->setText(text); }

void PhoneScreenWindow::ShowNote(const QString& text) { statusBar()->showMessage(text, 10000); }

// A warning has no timeout and stays until another message replaces it. The comparison uses the
// text remembered from the previous call, so pictureWarning_ must be updated last.
void PhoneScreenWindow::ShowPictureWarning(const QString& text) {
  if (!text.isEmpty())
    statusBar()->showMessage(text);
  else if (!pictureWarning_.isEmpty() && statusBar()->currentMessage() == pictureWarning_)
    statusBar()->clearMessage();  // only the warning goes: a note shown since stays
  pictureWarning_ = text;
}

void PhoneScreenWindow::BuildKeypad() {
  struct Key {
    const char* key;
    const char* label;
  };
  static constexpr Key kKeys[] = {
      {"[", "Soft 1"}, {"^", "Up"},   {"]", "Soft 2"}, {"<", "Left"}, {"M", "Menu"}, {">", "Right"},
      {"S", "Send"},   {"V", "Down"}, {"E", "End"},    {"1", "1"},    {"2", "2"},    {"3", "3"},
      {"4", "4"},      {"5", "5"},    {"6", "6"},      {"7", "7"},    {"8", "8"},    {"9", "9"},
      {"*", "*"},      {"0", "0"},    {"#", "#"},      {"C", "Clear"}};
  // A tool window: it stays above this window and goes with it when minimised.
  Keypad = new QWidget(this, Qt::Tool);
  Keypad->setObjectName("PhoneKeypad");
  Keypad->setWindowTitle(QStringLiteral("Tarnvik - keys"));
  auto* grid = new QGridLayout(Keypad);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  int place = 0;
  // Three keys to a row: index 7, "Down", lands in row 2, column 1, under "Menu" and "Up", and the
  // last, index 21, "Clear", in row 7, column 0. Reordering the table therefore moves the buttons.
  for (const Key& key : kKeys) {
    auto* button = new QPushButton(QString::fromLatin1(key.label), Keypad);
    button->setObjectName(QStringLiteral("PhoneKey_%1").arg(QLatin1String(key.key)));
    // Without focus on the buttons, Enter, the space bar and the arrows do not operate them; the
    // presses go to the keypad itself, where the event filter sees them.
    button->setFocusPolicy(Qt::NoFocus);
    const QString phoneKey = QString::fromLatin1(key.key);
    connect(button, &QPushButton::clicked, this, [this, phoneKey] { emit KeysTyped(phoneKey); });
    grid->addWidget(button, place / 3, place % 3);
    ++place;
  }
  // The keys typed while the keypad has the focus go to the phone too, and Ctrl+K puts it away;
  // its close box unticks "Keys".
  Keypad->installEventFilter(this);
  Keypad->hide();
}

void PhoneScreenWindow::ShowKeypad(bool shown) {
  if (!shown) {
    Keypad->hide();
    return;
  }
  if (Keypad->isVisible()) return;
  // The size is needed for the placing below, before the keypad has ever been shown, so the layout
  // is made to settle first.
  Keypad->adjustSize();
  const QRect frame = frameGeometry();
  const QSize size = Keypad->frameGeometry().size();
  constexpr int kGap = 8;
  // QRect::right() is the last pixel inside, hence the + 1 here and below. With a frame from 100
  // to 499 the keypad starts at 508; if it is 150 wide on a screen of 600, it would end at 658, so
  // the left side is tried: 100 - 8 - 150 = -58, off the screen too, and it ends up at 600 - 150 =
  // 450.
  QPoint place(frame.right() + 1 + kGap, frame.top());  // right of the window
  if (const QScreen* shownOn = screen()) {
    const QRect room = shownOn->availableGeometry();
    if (place.x() + size.width() > room.right() + 1) {
      // Left of it, else (no room either side) at the screen's right edge, over the window.
      place.setX(frame.left() - kGap - size.width());
      if (place.x() < room.left())
        place.setX(std::max(room.left(), room.right() + 1 - size.width()));
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; a keypad taller than the screen is then placed at its top.
    place.setY(
        std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
  }
  Keypad->move(place);
  Keypad->show();
}

// Watches the scroller, the view and the keypad. Returning true swallows the event, which happens
// only for the keypad's own shortcut and for keys that stand for a phone key; the rest take their
// normal way.
bool PhoneScreenWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Keypad && event->type() == QEvent::Close) KeysAction->setChecked(false);
  if (watched == Keypad && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->keyCombination() == KeysAction->shortcut()[0]) {
    KeysAction->setChecked(false);
    return true;
  }
  if (event->type() == QEvent::KeyPress && KeysAction->isChecked()) {
    const auto* press = static_cast<QKeyEvent*>(event);
    // Digits on the number pad carry KeypadModifier, and "*" or "#" may need Shift. Presses with
    // Ctrl or Alt are left alone so that shortcuts such as Ctrl+C go on working in "Keys" mode.
    if (press->modifiers() == Qt::NoModifier || press->modifiers() == Qt::KeypadModifier ||
        press->modifiers() == Qt::ShiftModifier) {
      if (const std::optional<char> key = PhoneKeyFor(press->key(), press->text())) {
        emit KeysTyped(QString(QChar(*key)));
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void PhoneScreenWindow::closeEvent(QCloseEvent* event) {
  KeysAction->setChecked(false);  // the keypad goes with the window
  emit Closed();
  QMainWindow::closeEvent(event);
}

void PhoneScreenWindow::SavePng() { Save(FileFormat::kPng); }

void PhoneScreenWindow::SaveBmp() { Save(FileFormat::kBmp); }

// Serves both formats: PNG is enlarged by FileFactor, BMP is written at the picture's own size.
// lastFolder_ is set before writing, so the folder is remembered even when the write fails.
void PhoneScreenWindow::Save(FileFormat format) {
  if (FilePicture().Empty()) return;
  const bool png = format == FileFormat::kPng;
  // A fresh dialog for each save, so nothing of the last one (its name, its filter) stays but
  // the folder; made only when asked for, since Qt's file dialog writes its own settings.
  delete saveDialog_;
  saveDialog_ = new QFileDialog(this);
  saveDialog_->setObjectName("PhoneScreenSaveDialog");
  saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
  saveDialog_->setDefaultSuffix(png ? QStringLiteral("png") : QStringLiteral("bmp"));
  saveDialog_->setNameFilter(png ? QStringLiteral("PNG pictures (*.png)")
                                 : QStringLiteral("Bitmaps (*.bmp)"));
  if (!lastFolder_.isEmpty()) saveDialog_->setDirectory(lastFolder_);
  const int answer = saveDialog_->exec();
  activateWindow();  // the keys are the window's again
  if (answer != QDialog::Accepted) return;
  const QStringList files = saveDialog_->selectedFiles();
  if (files.isEmpty()) return;
  lastFolder_ = QFileInfo(files.front()).absolutePath();

  const std::string path = QFile::encodeName(files.front()).toStdString();
  std::string error;
  // Taken once the dialog has closed: its event loop may have changed what files take.
  const Picture& picture = FilePicture();
  const bool written = png ? WritePngFile(ScalePicture(picture, FileFactor()), path, &error)
                           : WriteBmpFile(picture, path, &error);
  if (!written) {
    showError_(error);
    return;
  }
  statusBar()->showMessage(QStringLiteral("Saved ") + files.front(), 5000);
}
