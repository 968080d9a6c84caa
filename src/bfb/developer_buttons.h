#pragma once
// The developer buttons of the main window: each runs one BFB step and shows what it found in
// a plain message or in the BFB mode label. The window's handler of the same name is one call
// of the function here, so the command line and the tests run the same steps without a window.
// Each blocks for its exchanges and its message; the pauses handle the front end's events.

class FrontEnd;
class TATCommand;

namespace developer_buttons {

// "start BFB": online at once when the phone answers a ping, or answers one 200 ms later.
// Otherwise the label goes offline, and after 100 ms "at^sbfb=1" goes out through
// SendATCommand (with its AT probe). A reply after the echo other than exactly CR CR LF "OK"
// CR LF shows "Error starting BFB"; otherwise the label goes online when a ping is answered.
void cmdStartBFBClick(TATCommand& port, FrontEnd& ui);

// "Quit BFB": the leave frame, no purge, no reply read, no ping; the label goes offline.
void cmdQuitBFBClick(TATCommand& port, FrontEnd& ui);

// "Ping": "ok" or "not ok".
void Button7Click(TATCommand& port, FrontEnd& ui);

// "BFB Opened?": "Error: not in BFB mode" when the ping fails; otherwise IsBfbOpen (a second
// ping, then the open check): "BFB mode opened, good :)" or "BFB mode not opened, you need an
// patch for your phone."
void Button8Click(TATCommand& port, FrontEnd& ui);

// "HighSpeed": purge, 100 ms pause, the speed frame, one reply read and ignored, then 115200
// baud with the setup page's other line settings, whatever the phone answered.
void Button3Click(TATCommand& port, FrontEnd& ui);

// "DisplayType?": nothing when the ping fails; otherwise the display-type request and the
// code named: 12 "b / w", 21 "256 Farben", 22 "4096 Farben", anything else (a reply too short
// to carry a code included) "unknown display". The settings file is not consulted.
void Button9Click(TATCommand& port, FrontEnd& ui);

// "Get Display Buffer Address": nothing when the ping fails; otherwise the address of
// QueryDisplayBufferAddress in decimal (0 for an unusable answer).
void cmdGetDispBufferAddressClick(TATCommand& port, FrontEnd& ui);

// "redirect disp" / "restore disp": the request (no ping, no purge), one reply read, and the
// reply shown as hex frame text (an empty message when nothing came).
void Button1Click(TATCommand& port, FrontEnd& ui);
void Button2Click(TATCommand& port, FrontEnd& ui);

}  // namespace developer_buttons
