// Handlers of the "read" button and the developer buttons: AT identification, BFB mode control
// and the display services.

#include "shell/tform1.h"

void TForm1::cmdRereadPhoneInfoClick() {
  // Reads the phone's model and software version into the identification panel.
}

void TForm1::cmdStartBFBClick() {
  // Switches the phone into BFB mode.
}

void TForm1::cmdQuitBFBClick() {
  // Returns the phone to AT mode.
}

void TForm1::Button7Click() {
  // BFB ping.
}

void TForm1::Button8Click() {
  // Asks whether the phone's memory can be read.
}

void TForm1::Button3Click() {
  // Switches the line to high speed.
}

void TForm1::Button9Click() {
  // Queries the display type.
}

void TForm1::cmdGetDispBufferAddressClick() {
  // Queries the display buffer address.
}

void TForm1::Button1Click() {
  // Redirects the display.
}

void TForm1::Button2Click() {
  // Restores the display.
}
