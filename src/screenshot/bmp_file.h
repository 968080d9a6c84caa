#pragma once
// Windows bitmap (BMP) files of a Picture: 24 bits a pixel, uncompressed, rows bottom-up, each
// row padded with zero bytes to a multiple of 4 (a 101-pixel row takes 303 + 1 bytes). The
// file has the 14-byte file header and the 40-byte information header; no colour table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screenshot/picture.h"

// The whole file's bytes. An empty picture gives the headers of a 0 x 0 bitmap.
std::vector<std::uint8_t> EncodeBmp(const Picture& picture);

// Reads an uncompressed 24-bit bitmap, bottom-up or top-down, with an information header of
// 40 bytes or one of the later, longer versions. Anything else (other depths, compression,
// a size that the data does not hold, more than 4096 pixels on a side) gives nullopt and,
// when `error` is given, a text that says why.
std::optional<Picture> DecodeBmp(std::string_view bytes, std::string* error = nullptr);

// Creates or replaces `path` with EncodeBmp(picture). An empty picture (no capture yet) is
// refused before the file is touched. On failure returns false and, when `error` is given,
// sets it to a text that names the file and the reason; a regular file that could not be
// written completely is removed.
bool WriteBmpFile(const Picture& picture, const std::string& path, std::string* error = nullptr);

// Reads a file with DecodeBmp; errors as there, or naming the file and the system's reason.
std::optional<Picture> ReadBmpFile(const std::string& path, std::string* error = nullptr);
