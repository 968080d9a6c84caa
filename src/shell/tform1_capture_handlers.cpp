// Handlers of the capture page: the screenshot itself and saving the picture.

#include "shell/tform1.h"

void TForm1::cmdDownloadScreenClick() {
  // Takes the screenshot into Image2.
}

void TForm1::SaveBitmap1Click() {
  // Saves the picture of Image2 as a bitmap file.
}
