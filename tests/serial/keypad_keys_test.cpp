// The keys the keypad control takes, checked before anything reaches the phone.

#include <gtest/gtest.h>

#include <string>

#include "serial/keypad_keys.h"

namespace {

TEST(CheckKeys, TakesTheKeyTableInEitherCaseAndCountsThePresses) {
  struct Case {
    std::string keys;
    std::size_t presses;
  };
  const Case cases[] = {
      {"", 0},
      {"0123456789*#", 12},
      {"<>^Vv[]", 7},
      {"MSECYW", 6},
      {"msecyw", 6},
      {"%@ABDFLPQRTUX", 13},
      {":x", 1},   // a maker's key is one press
      {"::", 1},   // the maker's key ":"
      {":;M", 2},  // ... and ";" there opens no text
      {";Hello, world 42;", 15},
      {";;", 0},  // no text at all
      {"M;ab;[", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const KeysCheck check = CheckKeys(c.keys);
    EXPECT_TRUE(check.valid) << check.error;
    EXPECT_EQ(check.error, "");
    EXPECT_EQ(check.presses, c.presses);
  }
}

TEST(CheckKeys, NamesTheFirstCharacterThatIsNotAKey) {
  struct Case {
    std::string keys;
    std::string error;  // the start of the message
  };
  const Case cases[] = {
      {"12Z", "\"Z\" is not a key at position 3"},
      {"g", "\"g\" is not a key at position 1"},
      {"1 2", "\" \" is not a key at position 2"},
      {"M\"", "\"\"\" is not a key at position 2"},
      {"1\r", "0x0D is not a key at position 2"},
      {"5:", "\":\" without the maker's key after it at position 2"},
      {":\"", "\"\"\" is not a maker's key at position 2"},
      {"M;abc", "text without its closing \";\" at position 2"},
      {";a\"b;", "\"\"\" cannot be typed at position 3"},
      {";a\tb;", "0x09 cannot be typed at position 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const KeysCheck check = CheckKeys(c.keys);
    EXPECT_FALSE(check.valid);
    EXPECT_TRUE(check.error.starts_with(c.error)) << check.error;
    EXPECT_NE(check.error.find(kKeysHelp), std::string::npos) << "says which keys there are";
  }
}

}  // namespace
