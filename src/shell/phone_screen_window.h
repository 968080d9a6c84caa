#pragma once
// The phone screen window ("Tarnvik - phone screen"): the picture of the capture enlarged by
// whole pixels, in a window of its own that the user can resize. It follows every repaint of
// the picture (ShowImage, fed by the signal that feeds Image2), so a running capture fills it
// block by block. Its tool bar copies the picture to the clipboard and saves it as PNG (at the
// zoom shown, or 1:1 while "1:1" is ticked) or as the Part's BMP (always 1:1); the save dialog
// opens in the folder used last while the window lives. The zoom (1x to 8x, "fit") is reported
// when the user changes it, for the settings file.
//
// "Live" (F5) and "Record" (Ctrl+R) ask the main window, which owns the port, to start or stop
// the live view and its recording (LiveRequested, RecordRequested); the main window tells the
// window what runs (SetLiveRunning, SetRecording) and what to say about it (ShowLiveStatus,
// ShowNote). Closing the window reports Closed, which stops the live view.
//
// "Keys" (Ctrl+K) drives the phone from the computer: while it is ticked, the keys of
// phone_keys.h and the small keypad it shows report the phone's keys (KeysTyped); the main
// window presses them on the phone and takes a fresh picture (or, during the live view, presses
// them between two frames). The keypad is a small window of its own beside this one (right of
// it, or left where the screen ends), so that this window keeps its size, however small the
// user made it; closing the keypad unticks "Keys".
//
// During the live view each frame is painted over the one before, so the picture shown may be
// half the new frame over half the old one: copies, PNG and BMP files then take the last whole
// frame (SetFilePicture), never what is being painted.
//
// The line speed list (115200, 230400, 460800 baud) is what the live view asks BFB mode for
// after the memory check; a change is reported (LineSpeedChanged) for the settings file.
//
// "Diagnose the connection...", in the picture's context menu, asks the main window for the
// diagnosis dialog (DiagnoseRequested); "Map menus..." beside it for the exploration of the
// phone's menus (MapMenusRequested).
//
// A file that cannot be written is reported through `showError` and changes nothing.
// Everything runs on the window's thread; the dialogs are modal.

#include <QMainWindow>
#include <functional>
#include <string>

class Picture;
class QAction;
class QComboBox;
class QFileDialog;
class QLabel;
class QToolBar;
class QScrollArea;
class ZoomedPictureView;

class PhoneScreenWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `picture` is the capture's picture (it outlives the window); `zoom` is kFitZoom or 1 to
  // kMaxZoom.
  PhoneScreenWindow(const Picture& picture, int zoom,
                    std::function<void(const std::string&)> showError);

  // The picture as just repainted (PictureImage of `picture`).
  void ShowImage(const QImage& image);
  int Zoom() const;
  void SetZoom(int zoom);
  // The factor the picture is shown at now (the fit's factor at "fit").
  int Factor() const;
  // The line speed chosen in the list; SetLineSpeed takes only a speed the list offers.
  int LineSpeed() const;
  void SetLineSpeed(int baud);

  // What copies and files take: `whole` (the live view's last whole frame; it outlives its use
  // here) instead of the capture's picture; null: the capture's picture again.
  void SetFilePicture(const Picture* whole) { filePicture_ = whole; }
  const Picture& FilePicture() const { return filePicture_ ? *filePicture_ : picture_; }

  // The picture to the clipboard as an image, at the factor PNG files get. Nothing before the
  // first capture.
  void CopyPicture();
  // The save dialog, then the file; nothing before the first capture or when cancelled.
  void SavePng();
  void SaveBmp();
  // The dialog of SavePng and SaveBmp; null until the first save.
  QFileDialog* SaveDialog() const { return saveDialog_; }

  // The recording's file, asked for in a dialog: an animated WebP or GIF, or numbered PNG
  // pictures (a PNG name without a counter gets "-%03d" before its ending). Empty when
  // cancelled, or when numbered pictures would write over an earlier recording's (its first
  // picture or the folder's frames.txt) and the user does not want that.
  QString AskRecordingFile();
  // The dialog of AskRecordingFile; null until it is first asked.
  QFileDialog* RecordDialog() const { return recordDialog_; }
  // The folder for an atlas of the menus, asked for in a dialog; empty when cancelled.
  QString AskAtlasFolder();
  // The dialog of AskAtlasFolder; null until it is first asked.
  QFileDialog* AtlasDialog() const { return atlasDialog_; }
  // The factor PNG files, copies and recordings get: the zoom shown, or 1 while "1:1" is ticked.
  int FileFactor() const;

  // What the main window runs: the actions show it checked.
  void SetLiveRunning(bool running);
  void SetRecording(bool recording);
  // The live view's state, kept in the status line until the next one.
  void ShowLiveStatus(const QString& text);
  // A passing note in the status line (a saved recording, a warning).
  void ShowNote(const QString& text);
  // What is wrong with the picture just taken (a colour depth that does not fit the display),
  // kept in the status line until the next picture's; empty: nothing, and the warning shown
  // before is cleared.
  void ShowPictureWarning(const QString& text);

  QToolBar* ToolBar = nullptr;
  QAction* CopyAction = nullptr;     // Ctrl+C
  QAction* SavePngAction = nullptr;  // Ctrl+S
  QAction* SaveBmpAction = nullptr;
  QAction* ActualSizeAction = nullptr;   // checked: PNG files and copies 1:1
  QAction* LiveAction = nullptr;         // F5, checked while the live view runs
  QAction* RecordAction = nullptr;       // Ctrl+R, checked while a recording runs
  QAction* ReturnPhoneAction = nullptr;  // "Return phone to normal mode"
  QAction* KeysAction = nullptr;         // Ctrl+K, checked: the computer's keys drive the phone
  QAction* DiagnoseAction = nullptr;     // "Diagnose the connection...", the context menu's
  QAction* MapMenusAction = nullptr;     // "Map menus...", beside it
  QWidget* Keypad = nullptr;             // the phone's keys, shown while "Keys" is ticked
  QComboBox* ZoomList = nullptr;
  QComboBox* LineSpeedList = nullptr;  // the live view's speed in BFB mode
  ZoomedPictureView* View = nullptr;
  QLabel* StatusText = nullptr;
  QLabel* LiveStatusText = nullptr;

 signals:
  void ZoomChanged(int zoom);
  void LineSpeedChanged(int baud);
  // "Live" or "Record" was triggered: start or stop.
  void LiveRequested();
  void RecordRequested();
  // "Return phone to normal mode": look for a phone left in BFB mode and send it back.
  void ReturnPhoneRequested();
  // Phone keys to press (keypad_keys.h characters), typed or clicked in "Keys" mode.
  void KeysTyped(const QString& keys);
  // "Diagnose the connection...": run the diagnosis on the configured port.
  void DiagnoseRequested();
  // "Map menus...": explore the phone's menus into an atlas.
  void MapMenusRequested();
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // In "Keys" mode the keys that stand for the phone's go to the phone, whatever has the focus.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class FileFormat { kPng, kBmp };
  void Save(FileFormat format);
  void ShowStatus();
  // True unless the numbered pictures of `file` would write over an earlier recording's files
  // and the user says no.
  bool MayWriteOverEarlierRecording(const QString& file);
  // The constructor's parts, each building one group of controls.
  QScrollArea* BuildView(int zoom);
  void BuildPictureActions();
  void BuildZoomControls(int zoom);
  void BuildPhoneActions();
  void BuildStatusLine();
  void BuildContextMenu(QScrollArea* scroller);
  void BuildKeypad();
  void ShowKeypad(bool shown);

  const Picture& picture_;
  const Picture* filePicture_ = nullptr;  // SetFilePicture's, null for picture_
  std::function<void(const std::string&)> showError_;
  QFileDialog* saveDialog_ = nullptr;
  QFileDialog* recordDialog_ = nullptr;
  QFileDialog* atlasDialog_ = nullptr;
  QString pictureWarning_;  // the warning ShowPictureWarning shows, empty for none
  QString lastFolder_;
};
