#pragma once
// The keys a phone's keypad control takes, written as AT+CKPD writes them, one character a
// key, in either case:
//   0-9 * # % @    the number keys and the phone's other symbol keys
//   < > ^ V        left, right, up, down
//   [ ]            soft keys 1 and 2
//   A B C D E F L M P Q R S T U V W X Y   the lettered keys (M menu, S send, E end, C clear,
//                  Y delete, W a pause instead of a key)
//   :c             the maker's key c (any printable character but the double quote)
//   ;text;         text typed as it stands (printable characters but ; and ")
// Nothing else is a key. The check runs before anything reaches the phone.

#include <cstddef>
#include <string>

struct KeysCheck {
  bool valid = false;
  // Empty when valid; otherwise names the first character that is not a key and where it is.
  std::string error;
  // Key presses the phone makes for the keys (a typed character, a pause, a maker's key each
  // count one): the phone needs this many times hold plus pause to press them.
  std::size_t presses = 0;
};

KeysCheck CheckKeys(const std::string& keys);

// What the user may type, in one line for error messages and help.
extern const char kKeysHelp[];
