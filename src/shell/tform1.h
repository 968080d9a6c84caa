#pragma once
// TForm1: the main window. It builds its fixed layout, runs the start-up sequence (FormCreate)
// while it is constructed, before it is first shown, loads the settings into its controls and
// saves them when it closes. The controls are public fields named as in the window's design, so
// that every handler reaches them through the window.
//
// Every handler runs behind Guarded: an exception that escapes it ends that handler and is shown
// in the default error box; the program then goes on. Message boxes are modal; the constructor
// returns once the start-up messages have been closed.
//
// One user action (a click on a button, the start-up sequence) shows each failure in one box:
// see WindowFrontEnd::Action. The phone screen window (Ctrl+E, or a double-click on Image2) is
// made when first asked for and follows every repaint of the picture, as Image2 does.
//
// The window never owns the serial object: it is given one (the program's global CommPort, or a
// test's own) and hands it its front end for as long as the window lives.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/settings_location.h"
#include "screenshot/capture_request.h"
#include "screenshot/picture.h"
#include "shell/phone_keys.h"
#include "shell/screen_zoom.h"
#include "shell/settings_keys.h"

class QAction;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSystemTrayIcon;
class QTabWidget;
class TATCommand;
class GreyableCheckBox;
class CaptureSession;
class DiagnosisDialog;
class MapMenusDialog;
class LiveRecording;
class OutlineShape;
class PhoneScreenWindow;
class PictureView;
class WindowFrontEnd;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Fills the given (empty) list with the detected port entries; defaults to the port's
  // EnumeratePorts. Tests pass their own to simulate a machine without ports.
  using PortEnumerator = std::function<void(std::vector<std::string>&)>;

  TForm1(TATCommand& port, platform::SettingsLocation settings, PortEnumerator enumeratePorts = {},
         QWidget* parent = nullptr);
  ~TForm1() override;

  // --- What the handlers of the other layers work with.
  TATCommand& Port() { return port_; }
  WindowFrontEnd& Ui();
  // The picture that Image2 shows; a decoder paints into it, then calls Ui().PicturePainted.
  Picture& Image2Picture() { return image2Picture_; }
  const std::string& SettingsPath() const { return settings_.file; }
  const platform::SettingsLocation& Settings() const { return settings_; }
  // The text of the task-bar entry and the caption of the plain messages ("Tarnvik").
  const QString& ApplicationTitle() const { return applicationTitle_; }
  // Sets the application title and the tray hint together.
  void SetApplicationTitle(const QString& title);

  // Runs `handler`; an exception escaping it goes to the default error box.
  void Guarded(const std::function<void()>& handler);
  // Runs `handler` as one user action (WindowFrontEnd::Action), behind Guarded.
  void UserAction(const std::function<void()>& handler);

  // The picture has been repainted: Image2 and the phone screen window show it.
  void ShowPicture(const Picture& picture);

  // Settings file: read into the controls and the window's position, written back at close.
  // SaveSettings throws std::runtime_error (naming the file) when a key cannot be written.
  void LoadSettings();
  void SaveSettings();

  // --- Handlers of the shell.
  void cmdClosePortClick();
  void cmbPortChange();
  void cmbAutoDetectPortsMouseUp();
  void chkBaudrateAutoClick();
  void OmbrelLinkMouseEnter(QLabel* sender);
  void OmbrelLinkMouseLeave(QLabel* sender);
  void OmbrelLinkClick();
  void FormClose();

  // --- Handlers of the phone and protocol layers (tform1_phone_handlers.cpp).
  void cmdRereadPhoneInfoClick();
  void cmdStartBFBClick();
  void cmdQuitBFBClick();
  void Button7Click();
  void Button8Click();
  void Button3Click();
  void Button9Click();
  void cmdGetDispBufferAddressClick();
  void Button1Click();
  void Button2Click();

  // --- Handlers of the capture (tform1_capture_handlers.cpp); cmdCancelClick is the shell's.
  void cmdDownloadScreenClick();
  void cmdCancelClick();
  // A name ending in ".png" (any case) gets PNG data, every other name the BMP file.
  void SaveBitmap1Click();

  // --- The picture beyond the capture page (tform1_picture_handlers.cpp).
  // Opens the phone screen window, or brings it to the front (Ctrl+E, double-click on Image2).
  void ShowPhoneScreen();
  // Ctrl+C: the text selected in the log when there is a selection; else this: the picture
  // 1:1 to the clipboard as an image, nothing before the first capture.
  void CopyPicture();
  // Opening the port list adds the ports that appeared since start-up (detected lists only),
  // keeping the selection and without cmbPortChange; vanished entries stay.
  void cmbPortDropDown();
  // Null until the window is first opened.
  PhoneScreenWindow* PhoneScreen() { return phoneScreen_.get(); }

  // --- The live view and its recording (tform1_live_handlers.cpp), asked for by the phone
  // screen window's "Live" (F5) and "Record" (Ctrl+R). The live view runs inside the handler
  // that started it, handling events as a capture does; while it runs, "download the screen"
  // is ignored as during a capture. Its own "Live" again, closing the phone screen window, the
  // main window's "cancel" or closing the window end it; the phone is sent back to AT mode.
  void ToggleLiveView();
  // Asks for a file and records the live view into it, starting the live view when it is not
  // running; a second "Record" (or the end of the live view) finishes the file.
  void ToggleRecording();
  // The phone screen window's "Return phone to normal mode": a phone that a killed run left in
  // BFB mode is found at the speeds it listens at and sent back to AT mode; the log and the
  // status line say what was found. Not while a capture or the live view runs.
  void ReturnPhoneToNormalMode();
  // The phone screen window's "Keys": presses `keys` on the phone, and whatever is typed while
  // they are pressed after them, then takes a fresh picture as "download the screen" does.
  // During the live view they are pressed between two frames; during a capture they wait for
  // nothing (the note says so).
  void PressPhoneKeys(const std::string& keys);
  // The phone screen window's "Diagnose the connection...": the diagnosis dialog, running the
  // steps of `tarnvik-cli doctor` on the setup page's port and speed (the window's port closed
  // first: the diagnosis opens the port itself). Not while a capture, the live view or a key
  // press runs.
  void DiagnoseConnection();
  // The phone screen window's "Map menus...": a folder asked for, then the exploration of the
  // phone's menus in a progress dialog that can stop it, then the atlas opened.
  void MapMenus();
  MapMenusDialog* MenuMap() { return mapMenusDialog_.get(); }
  // Null until the dialog is first opened.
  DiagnosisDialog* Diagnosis() { return diagnosisDialog_.get(); }
  bool LiveViewRunning() const { return liveSession_ != nullptr; }
  bool Recording() const { return recording_ != nullptr; }

  // The phone screen window's zoom, kept for the settings file (screen_zoom.h).
  int PhoneScreenZoom() const { return phoneScreenZoom_; }
  void SetPhoneScreenZoom(int zoom);
  // The line speed the phone screen window's live view asks for in BFB mode (its list).
  int PhoneScreenLineSpeed() const { return phoneScreenLineSpeed_; }
  void SetPhoneScreenLineSpeed(int baud);

  // --- The controls, in the order of the window's design.
  QTabWidget* MainMenu = nullptr;
  QWidget* TabSheet5 = nullptr;  // "make an screenshot"
  QLabel* Label2 = nullptr;
  QComboBox* cmbColors = nullptr;
  QPlainTextEdit* txtLog = nullptr;
  QProgressBar* ScreenshotProgess = nullptr;
  QPushButton* cmdDownloadScreen = nullptr;
  QPushButton* cmdCancel = nullptr;
  OutlineShape* Shape2 = nullptr;
  PictureView* Image2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lblBFBmode = nullptr;

  QWidget* TabSheet7 = nullptr;  // "setup"
  QGroupBox* GroupBox1 = nullptr;
  QLabel* Label29 = nullptr;
  QComboBox* cmbPort = nullptr;
  GreyableCheckBox* cmbAutoDetectPorts = nullptr;
  QLabel* Label30 = nullptr;
  QComboBox* cmbBaudrate = nullptr;
  GreyableCheckBox* chkBaudrateAuto = nullptr;
  QLabel* Label31 = nullptr;
  QComboBox* cmbParity = nullptr;
  QLabel* Label33 = nullptr;
  QComboBox* cmbStopBits = nullptr;
  QLabel* Label32 = nullptr;
  QComboBox* cmbDataBits = nullptr;
  QGroupBox* GroupBox20 = nullptr;
  GreyableCheckBox* chkTrayIcon = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  GreyableCheckBox* chkDisplayTypeClear = nullptr;

  QWidget* TabSheet1 = nullptr;  // "about"
  QLabel* Image1 = nullptr;

  QGroupBox* GroupBox10 = nullptr;  // connection panel
  QPushButton* cmdClosePort = nullptr;
  QLabel* lblLinkActive = nullptr;

  QGroupBox* GroupBox11 = nullptr;  // phone identification panel
  QLabel* Label6 = nullptr;
  QLabel* lblMobileTyp = nullptr;
  QLabel* Label22 = nullptr;
  QLabel* lblMobileSWVersion = nullptr;
  QPushButton* cmdRereadPhoneInfo = nullptr;

  QLabel* Label20 = nullptr;
  QLabel* OmbrelLink = nullptr;

  // Developer buttons: right of the client area, so never seen, but reachable with Tab.
  QPushButton* cmdQuitBFB = nullptr;
  QPushButton* Button9 = nullptr;
  QPushButton* cmdGetDispBufferAddress = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button8 = nullptr;
  QPushButton* Button7 = nullptr;
  QPushButton* cmdStartBFB = nullptr;
  QPushButton* Button3 = nullptr;

  QSystemTrayIcon* TrayIcon1 = nullptr;
  QMenu* PopupSaveBMP = nullptr;
  QAction* SaveBitmap1 = nullptr;
  QFileDialog* SavePictureDialog1 = nullptr;  // null until SavePictureDialog() first runs
  QFileDialog* SavePictureDialog();

 signals:
  // Every repaint of the picture, as Image2 and the phone screen window show it.
  void PictureRepainted(const QImage& image);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void ConnectHandlers();
  void FormCreate();
  void SetPortSettingsFromSetupPage();
  void ShowTrayIcon();
  void RunLiveView();
  // Finishes the recording with the frames it holds. `endedEarly`: why the live view ended
  // before the recording was stopped (the session's failure text), empty for a stop.
  void FinishRecording(const std::string& endedEarly = {});
  // Parent for message boxes: the window once it shows, else none (start-up messages).
  QWidget* MessageParent();

  TATCommand& port_;
  platform::SettingsLocation settings_;
  PortEnumerator enumeratePorts_;
  std::unique_ptr<WindowFrontEnd> frontEnd_;
  Picture image2Picture_;
  // True while a capture runs: it handles events while it waits and the button stays enabled,
  // so a second click can arrive inside it; that click is ignored.
  // What a run of the core's own on the setup page's port and line asks for (the diagnosis,
  // the exploration): the port, its line, "auto", the colour depth, the colour map and the
  // settings files.
  CaptureRequest SetupPageRequest();
  bool captureRunning_ = false;
  // The port list was detected at start-up: opening it looks for new ports.
  bool portListDetected_ = false;
  int phoneScreenZoom_ = kDefaultZoom;
  int phoneScreenLineSpeed_ = settings_keys::kPhoneScreenLineSpeed.fallback;
  std::unique_ptr<PhoneScreenWindow> phoneScreen_;
  std::unique_ptr<DiagnosisDialog> diagnosisDialog_;
  std::unique_ptr<MapMenusDialog> mapMenusDialog_;
  CaptureSession* liveSession_ = nullptr;  // the running live view's session
  QueuedKeys queuedKeys_;                  // typed in "Keys" mode, not yet pressed
  bool pressingKeys_ = false;
  std::unique_ptr<LiveRecording> recording_;
  QString recordingPath_;
  QString applicationTitle_;
  QString trayHint_;
};
