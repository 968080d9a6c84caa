#pragma once
// The steps behind the developer buttons of the main window: each runs one BFB step and shows
// what it found in a plain message, or reports what it found of BFB mode for the window's BFB
// mode label. Each of the window's button
// handlers is one call of a function here, so the tests run the same steps without a window.
// Each blocks for its exchanges and its message; the pauses handle the front end's events.

#include <functional>
#include <string>

struct FrontEnd;
class TATCommand;

namespace developer_steps {

// Called with what a step found: true when the phone answered in BFB mode, false when it is
// taken to be out of it. The window shows it in its BFB mode label.
using BfbModeFound = std::function<void(bool online)>;

// "start BFB": online at once when the phone answers a ping, or answers one 200 ms later.
// Otherwise offline, and after 100 ms "at^sbfb=1" goes out through SendATCommand (with its AT
// probe). A reply after the echo other than exactly CR CR LF "OK" CR LF shows "Error starting
// BFB"; otherwise online when a ping is answered.
void StartBfbMode(TATCommand& port, const FrontEnd& ui, const BfbModeFound& found);

// "Quit BFB": the leave frame, no purge, no reply read, no ping; the phone is then taken to be
// out of BFB mode.
void QuitBfbMode(TATCommand& port);

// "Ping": "ok" or "not ok".
void ShowPingResult(TATCommand& port, const FrontEnd& ui);

// "BFB Opened?": "Error: not in BFB mode" when the ping fails; otherwise IsBfbOpen (a second
// ping, then the open check): "BFB mode opened, good :)" or "BFB mode not opened, you need an
// patch for your phone."
void ShowBfbOpenState(TATCommand& port, const FrontEnd& ui);

// "HighSpeed": purge, 100 ms pause, the speed frame, one reply read and ignored, then 115200
// baud with the setup page's other line settings, whatever the phone answered.
void ForceHighSpeed(TATCommand& port, const FrontEnd& ui);

// The words for the display type code of a reply ("" when the reply is too short to carry
// one). This layer does not know what the codes mean; the colour-depth table does
// (DeveloperDisplayTypeText, screenshot/color_depth.h).
using DisplayTypeText = std::function<std::string(const std::string& code)>;

// "DisplayType?": nothing when the ping fails; otherwise the display-type request and
// `describe`'s words for the code of the reply in a message. The settings file is not consulted.
void ShowDisplayType(TATCommand& port, const FrontEnd& ui, const DisplayTypeText& describe);

// "Get Display Buffer Address": nothing when the ping fails; otherwise the address of
// QueryDisplayBufferAddress in decimal (0 for an unusable answer).
void ShowDisplayBufferAddress(TATCommand& port, const FrontEnd& ui);

// "redirect disp" / "restore disp": the request (no ping, no purge), one reply read, and the
// reply shown as hex frame text (an empty message when nothing came).
void ShowRedirectDisplayReply(TATCommand& port, const FrontEnd& ui);
void ShowRestoreDisplayReply(TATCommand& port, const FrontEnd& ui);

}  // namespace developer_steps
