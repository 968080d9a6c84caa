#pragma once
// The keys an exploration may press, and the ones it never presses: S (send: a call), P
// (power), L (keypad lock) and R (recall: redials) are refused in the list; a digit, * or # is
// never pressed at the idle screen (it starts dialling); E is never held long (a long end is
// power off on many phones).

#include <string>

// Up, down, left, right, the two soft keys, menu, clear, end.
inline constexpr char kDefaultExploreKeys[] = "^V<>[]MCE";

// The longest hold of a key an exploration takes, in tenths of a second: E held longer may
// switch the phone off.
inline constexpr int kLongestExploreHoldTenths = 5;

// Why `keys` cannot be the keys to explore with (empty: they can): no key at all, a character
// that is no single key, a key named twice, a key that is never pressed, W (a pause). Keys
// are single characters of the keypad, in either case.
std::string ExploreKeysProblem(const std::string& keys);

// `keys` in upper case, as the atlas lists them.
std::string ExploreKeysAsNamed(const std::string& keys);

// A key that starts dialling at the idle screen.
bool DialsAtIdle(char key);
