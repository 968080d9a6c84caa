// Handlers of the capture page: the screenshot itself and saving the picture.

#include <QFile>
#include <QFileDialog>
#include <QVariant>
#include <stdexcept>
#include <string>

#include "screenshot/bmp_file.h"
#include "screenshot/capture_workflow.h"
#include "serial/tat_command.h"
#include "shell/tform1.h"

namespace {

// Set on the window while its capture runs. The capture handles events while it waits, and the
// button stays enabled, so a second click can arrive inside the first capture; it is ignored.
constexpr char kCaptureRunning[] = "tarnvikCaptureRunning";

}  // namespace

void TForm1::cmdDownloadScreenClick() {
  if (property(kCaptureRunning).toBool()) return;
  setProperty(kCaptureRunning, true);
  struct ClearOnExit {
    TForm1* form;
    ~ClearOnExit() { form->setProperty(kCaptureRunning, false); }
  } clear{this};
  CaptureWorkflow(Port(), Ui(), Image2Picture()).cmdDownloadScreenClick();
}

void TForm1::SaveBitmap1Click() {
  if (SavePictureDialog1->exec() != QDialog::Accepted) return;
  const QStringList files = SavePictureDialog1->selectedFiles();
  // Before the first capture there is no picture, and nothing is written.
  if (files.isEmpty() || Image2Picture().Empty()) return;
  std::string error;
  if (!WriteBmpFile(Image2Picture(), QFile::encodeName(files.front()).toStdString(), &error))
    throw std::runtime_error(error);
}
