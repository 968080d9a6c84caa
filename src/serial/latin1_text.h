#pragma once
// The phone writes its texts (model, version, names) in Latin-1, one byte a character, as the
// window shows them. Terminals and files expect UTF-8: Latin1ToUtf8 turns such a text into the
// same characters in UTF-8 ("M\xFCnchen" -> "München"). Every byte is a character in Latin-1,
// so there is no error.

#include <string>
#include <string_view>

std::string Latin1ToUtf8(std::string_view latin1);
