#pragma once
// The phone screen window ("Tarnvik - phone screen"): the picture of the capture enlarged by
// whole pixels, in a window of its own that the user can resize. It follows every repaint of
// the picture (ShowImage, fed by the signal that feeds Image2), so a running capture fills it
// block by block. Its tool bar copies the picture to the clipboard and saves it as PNG (at the
// zoom shown, or 1:1 while "1:1" is ticked) or as the Part's BMP (always 1:1); the save dialog
// opens in the folder used last while the window lives. The zoom (1x to 8x, "fit") is reported
// when the user changes it, for the settings file.
//
// The tool bar and the status line are the places where later tools (the live view, recording)
// add their actions and state. A file that cannot be written is reported through `showError`
// and changes nothing. Everything runs on the window's thread; the dialog is modal.

#include <QMainWindow>
#include <functional>
#include <string>

class Picture;
class QAction;
class QComboBox;
class QFileDialog;
class QLabel;
class QToolBar;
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

  // The picture to the clipboard as an image, at the factor PNG files get. Nothing before the
  // first capture.
  void CopyPicture();
  // The save dialog, then the file; nothing before the first capture or when cancelled.
  void SavePng();
  void SaveBmp();
  // The dialog of SavePng and SaveBmp; null until the first save.
  QFileDialog* SaveDialog() const { return saveDialog_; }

  QToolBar* ToolBar = nullptr;
  QAction* CopyAction = nullptr;     // Ctrl+C
  QAction* SavePngAction = nullptr;  // Ctrl+S
  QAction* SaveBmpAction = nullptr;
  QAction* ActualSizeAction = nullptr;  // checked: PNG files and copies 1:1
  QComboBox* ZoomList = nullptr;
  ZoomedPictureView* View = nullptr;
  QLabel* StatusText = nullptr;

 signals:
  void ZoomChanged(int zoom);

 private:
  enum class FileFormat { kPng, kBmp };
  void Save(FileFormat format);
  int FileFactor() const;
  void ShowStatus();

  const Picture& picture_;
  std::function<void(const std::string&)> showError_;
  QFileDialog* saveDialog_ = nullptr;
  QString lastFolder_;
};
