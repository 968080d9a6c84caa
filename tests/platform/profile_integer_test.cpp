// The integer value form of the settings file.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/profile_file.h"

namespace {

// One input text and the number it must give; nullopt means the text must be refused as no
// integer.
struct IntegerCase {
  std::string text;
  std::optional<std::int32_t> expected;
};

class ProfileInteger : public testing::TestWithParam<IntegerCase> {};

// Comparing optionals catches a wrong number as well as a text accepted or refused by mistake. The
// quotes in the message make blanks at either end visible.
TEST_P(ProfileInteger, Parses) {
  EXPECT_EQ(platform::ParseProfileInteger(GetParam().text), GetParam().expected)
      << '"' << GetParam().text << '"';
}

// Leading blanks and tabs are skipped and one sign is allowed. Leading zeros do not mean octal:
// the last case gives 12, not 10. The lowest value is written as a subtraction because 2147483648
// does not fit a 32-bit int before the minus is applied.
INSTANTIATE_TEST_SUITE_P(Decimal, ProfileInteger,
                         testing::Values(IntegerCase{"100", 100}, IntegerCase{"0", 0},
                                         IntegerCase{"-1", -1}, IntegerCase{"+7", 7},
                                         IntegerCase{" -5", -5}, IntegerCase{"  \t42", 42},
                                         IntegerCase{"007", 7},
                                         IntegerCase{"2147483647", 2147483647},
                                         IntegerCase{"-2147483648", -2147483647 - 1},
                                         IntegerCase{"00000000000000000000012", 12}));

// The prefixes 0x, x and $ all mean hexadecimal, in either case: 0x64 is 6 * 16 + 4 = 100. A sign
// stands before the prefix, so -$10 is -16.
INSTANTIATE_TEST_SUITE_P(Hexadecimal, ProfileInteger,
                         testing::Values(IntegerCase{"0x64", 100}, IntegerCase{"0X64", 100},
                                         IntegerCase{"$1F", 31}, IntegerCase{"$1f", 31},
                                         IntegerCase{"x10", 16}, IntegerCase{"X10", 16},
                                         IntegerCase{"-$10", -16}, IntegerCase{" 0xff", 255},
                                         IntegerCase{"0x7FFFFFFF", 2147483647},
                                         IntegerCase{"-0x80000000", -2147483647 - 1}));

// Blanks are allowed only in front, so "5 " is refused while " 5" would pass. A prefix needs
// digits, and no sign may follow it. The last case gives its length explicitly to keep the zero
// byte; as a plain literal it would end there and read as a valid 1.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ProfileInteger,
    testing::Values(IntegerCase{"", std::nullopt}, IntegerCase{" ", std::nullopt},
                    IntegerCase{"-", std::nullopt}, IntegerCase{"0x", std::nullopt},
                    IntegerCase{"$", std::nullopt}, IntegerCase{"12abc", std::nullopt},
                    IntegerCase{"abc", std::nullopt}, IntegerCase{"1 2", std::nullopt},
                    IntegerCase{"5 ", std::nullopt}, IntegerCase{"- 5", std::nullopt},
                    IntegerCase{"1.5", std::nullopt}, IntegerCase{"0x1G", std::nullopt},
                    IntegerCase{"$-1", std::nullopt}, IntegerCase{"true", std::nullopt},
                    IntegerCase{std::string("1\0", 2), std::nullopt}));

// The sign counts before the range is checked: 0x80000000 is refused here, while -0x80000000
// passes above. Nothing may wrap around: 0xFFFFFFFF must not become -1, nor $100000000 become 0.
INSTANTIATE_TEST_SUITE_P(OutOfRange, ProfileInteger,
                         testing::Values(IntegerCase{"2147483648", std::nullopt},
                                         IntegerCase{"-2147483649", std::nullopt},
                                         IntegerCase{"0x80000000", std::nullopt},
                                         IntegerCase{"0xFFFFFFFF", std::nullopt},
                                         IntegerCase{"99999999999999999999999", std::nullopt},
                                         IntegerCase{"$100000000", std::nullopt}));

}  // namespace
