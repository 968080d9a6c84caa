#pragma once
// The modal messages of a front end: everything the serial layer needs of it. Each call
// returns once the user has closed the message.

#include <string>

class Messages {
 public:
  virtual ~Messages() = default;

  // The plain message: the application's title as caption, the text, one OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A message dialog with the error icon and one OK button.
  virtual void ShowError(const std::string& text) = 0;
  // The box for a port that cannot be opened: caption "COM Port Error", error icon, OK.
  // `advice` says what the user can do about the system's reason (may be empty); a front end
  // shows it beside the text, never instead of it.
  virtual void ShowPortError(const std::string& text, const std::string& advice) = 0;
};
