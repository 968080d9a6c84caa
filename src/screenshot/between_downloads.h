#pragma once
// A step between two downloads of one capture session, in AT mode: key presses between two
// pictures, or any other AT command. The session asks Wanted() after each download that is
// followed by another (and after each frame of a live view). When it is wanted, the session
// leaves BFB mode (the leave frame), puts the line back to the setup page's speed, calls Run()
// with the port in AT mode, then enters BFB mode again as the capture does (at^sbfb=1, a ping,
// and the speed switch when the capture was at high speed) and downloads on. When it is not
// wanted, nothing is sent and the downloads go on in BFB mode.
//
// Run() may send AT commands (TATCommand: SendAndWait, PressKeys) and wait; it must leave the
// line at the speed it found and the phone in AT mode. Its waits should handle the front end's
// events (bfb/pause.h) so that a cancel is seen; the session tests the cancel request when it
// returns. It returns false to end the downloads (the capture then fails with `failure` as its
// reason; the phone is sent back to AT mode as after any capture). KeysBetweenDownloads
// (keys_between_downloads.h) is the one that presses keys.

#include <string>

class TATCommand;

class BetweenDownloads {
 public:
  virtual ~BetweenDownloads() = default;

  // True to leave BFB mode for Run() now; false to go on downloading.
  virtual bool Wanted() = 0;
  // In AT mode at the setup page's speed. False to end the downloads, with `failure` set to
  // one line that says why.
  virtual bool Run(TATCommand& port, std::string* failure) = 0;
};
