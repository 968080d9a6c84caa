#pragma once
// Pictures on both sides of a capture: what a written file holds, and what the phone's
// display buffer decodes to with the program's own decoders.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screenshot/picture.h"

namespace cli_testing {

// A .bmp file through the program's bitmap reader, a .png through Qt; nullopt when unreadable.
std::optional<Picture> LoadPictureFile(const std::string& path);

// The display buffer decoded as a capture of its size decodes it.
Picture DecodedDump(const std::vector<std::uint8_t>& dump, bool useClearDisplay);

// `actual` is `expected` with every pixel enlarged to a `scale` x `scale` square.
::testing::AssertionResult IsScaledPicture(const Picture& expected, const Picture& actual,
                                           int scale);

}  // namespace cli_testing
