// Handlers of the capture page: the screenshot itself and saving the picture.

#include <QFile>
#include <QFileDialog>
#include <stdexcept>
#include <string>

#include "recording/png_file.h"
#include "screenshot/bmp_file.h"
#include "screenshot/capture_workflow.h"
#include "serial/tat_command.h"
#include "shell/phone_screen_window.h"
#include "shell/scoped_flag.h"
#include "shell/tform1.h"
#include "shell/window_front_end.h"

void TForm1::cmdDownloadScreenClick() {
  if (captureRunning_) return;
  const ScopedFlag running(captureRunning_);
  // A phone that a killed run left in BFB mode is brought back, as the command line does.
  const CaptureResult result =
      CaptureWorkflow(Port(), Ui().Roles(), Image2Picture(), kExactCapture).RunOnce();
  // The log says it too, but the phone screen window is where the wrong picture is looked at.
  if (phoneScreen_) phoneScreen_->ShowPictureWarning(QString::fromStdString(result.depthWarning));
}

void TForm1::SaveBitmap1Click() {
  if (SavePictureDialog()->exec() != QDialog::Accepted) return;
  const QStringList files = SavePictureDialog1->selectedFiles();
  // Before the first capture there is no picture, and nothing is written.
  if (files.isEmpty() || Image2Picture().Empty()) return;
  const std::string path = QFile::encodeName(files.front()).toStdString();
  // The dialog offers bitmaps; a name the user ends in ".png" asks for a PNG picture.
  const bool png = files.front().endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
  std::string error;
  if (!(png ? WritePngFile(Image2Picture(), path, &error)
            : WriteBmpFile(Image2Picture(), path, &error)))
    throw std::runtime_error(error);
}
