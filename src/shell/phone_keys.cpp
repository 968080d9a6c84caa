/*
 * Turns computer keys into phone key characters and passes the queued ones to the port in one
 * call.
 */
#include "shell/phone_keys.h"

#include <Qt>

std::optional<char> PhoneKeyFor(int qtKey, const QString& text) {
  switch (qtKey) {
    case Qt::Key_Up:
      return '^';
    case Qt::Key_Down:
      return 'V';
    case Qt::Key_Left:
      return '<';
    case Qt::Key_Right:
      return '>';
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return '[';
    case Qt::Key_Backspace:
      return ']';
    case Qt::Key_Escape:
      return 'E';
    default:
      break;
  }
  // These go by the typed character, so the number pad and any layout work.
  if (text.size() == 1) {
    const char c = text.at(0).toLatin1();
    if ((c >= '0' && c <= '9') || c == '*' || c == '#') return c;
  }
  return std::nullopt;
}

bool QueuedKeys::Run(TATCommand& port, std::string* failure) {
  // Emptied before the press, so keys that fail are not tried again.
  const std::string keys = std::move(keys_);
  keys_.clear();
  const KeyPressResult result = port.PressKeys(keys, timing);
  if (result.outcome == KeyPressResult::Outcome::kPressed) return true;
  if (failure) *failure = result.failure;
  return false;
}
