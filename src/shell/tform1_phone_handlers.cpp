// Handlers of the "read" button and the developer buttons: AT identification, BFB mode control
// and the display services. Each is one call into the core, which works through the window's
// front end.

#include "bfb/developer_buttons.h"
#include "serial/phone_info.h"
#include "shell/tform1.h"

void TForm1::cmdRereadPhoneInfoClick() { RereadPhoneInfo(Port(), Ui()); }

void TForm1::cmdStartBFBClick() { developer_buttons::cmdStartBFBClick(Port(), Ui()); }

void TForm1::cmdQuitBFBClick() { developer_buttons::cmdQuitBFBClick(Port(), Ui()); }

void TForm1::Button7Click() { developer_buttons::Button7Click(Port(), Ui()); }

void TForm1::Button8Click() { developer_buttons::Button8Click(Port(), Ui()); }

void TForm1::Button3Click() { developer_buttons::Button3Click(Port(), Ui()); }

void TForm1::Button9Click() { developer_buttons::Button9Click(Port(), Ui()); }

void TForm1::cmdGetDispBufferAddressClick() {
  developer_buttons::cmdGetDispBufferAddressClick(Port(), Ui());
}

void TForm1::Button1Click() { developer_buttons::Button1Click(Port(), Ui()); }

void TForm1::Button2Click() { developer_buttons::Button2Click(Port(), Ui()); }
