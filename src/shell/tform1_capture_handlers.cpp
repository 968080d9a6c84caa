// Handlers of the capture page: the screenshot itself and saving the picture.

#include <QFile>
#include <QFileDialog>
#include <stdexcept>
#include <string>

#include "screenshot/bmp_file.h"
#include "screenshot/capture_workflow.h"
#include "serial/tat_command.h"
#include "shell/tform1.h"
#include "shell/window_front_end.h"

void TForm1::cmdDownloadScreenClick() {
  if (captureRunning_) return;
  captureRunning_ = true;
  struct ClearOnExit {
    bool& running;
    ~ClearOnExit() { running = false; }
  } clear{captureRunning_};
  CaptureWorkflow(Port(), Ui().Roles(), Image2Picture()).RunOnce();
}

void TForm1::SaveBitmap1Click() {
  if (SavePictureDialog()->exec() != QDialog::Accepted) return;
  const QStringList files = SavePictureDialog1->selectedFiles();
  // Before the first capture there is no picture, and nothing is written.
  if (files.isEmpty() || Image2Picture().Empty()) return;
  std::string error;
  if (!WriteBmpFile(Image2Picture(), QFile::encodeName(files.front()).toStdString(), &error))
    throw std::runtime_error(error);
}
