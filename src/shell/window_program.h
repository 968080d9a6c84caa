#pragma once
// The window program's life once its main window exists.

class QApplication;
class TForm1;

// Shows `window` and runs the event loop until it has closed. SIGTERM, SIGHUP and SIGINT close
// it as its close box does (a capture or live view under way is cancelled and returns the
// phone to AT mode, the line speed is restored, the port closed, the settings saved); from
// then on no message box waits for a click (WindowFrontEnd::EndBoxes) and boxes already open
// are closed. The session manager's request to save the session's data at logout closes it
// the same way; a quit that closed no window gets the window's close afterwards.
//
// Returns the program's exit status: 128 + the number of the signal that closed it, else 0.
int RunWindowUntilClosed(QApplication& application, TForm1& window);
