#pragma once
// Reading a screen dump held as dump text: two hexadecimal digits per byte, high digit first,
// bytes in ascending address order. The download only ever makes upper-case digits; the rules
// below also say what any other text reads as, so that no text can make a decoder fail.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The value of one hexadecimal digit of either case, or -1 for any other character.
int HexDigitValue(char c);

// The bit text of `text`: "0000" to "1111" for each hexadecimal digit (either case), most
// significant bit first. Any other character adds nothing, so the bits after it move up.
std::string HexToBits(std::string_view text);

// Byte `index` (from 0) of a dump text: characters 2 index and 2 index + 1 read as a
// hexadecimal number. A byte that lies beyond the end of the text reads as 0, and so does a
// byte with a character that is not a hexadecimal digit (nothing moves up here). When the text
// ends after the first of the two characters, that one digit is the byte's value ("A" is 10),
// as "0x" followed by what is left of the text converts.
std::uint8_t DumpByte(std::string_view text, std::size_t index);
