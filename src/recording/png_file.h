#pragma once
// The one PNG writer (libpng's simplified API): a picture as an 8-bit RGB PNG, in memory or as
// a file. The command line's captures and the numbered pictures of a recording use it.

#include <cstdint>
#include <string>
#include <vector>

#include "screenshot/picture.h"

// `picture` encoded as a PNG file's bytes. Empty with `error` set when libpng fails (an empty
// picture among the reasons).
std::vector<std::uint8_t> EncodePng(const Picture& picture, std::string* error);

// Writes `picture` as a PNG to `path`, whole or not at all (part_file.h). False with `error`
// set on failure, naming the file.
bool WritePngFile(const Picture& picture, const std::string& path, std::string* error);
