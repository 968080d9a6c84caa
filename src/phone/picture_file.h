#pragma once
// Loads the picture a virtual phone shows from a BMP or PNG file: the loader tarnvik-phone
// gives its phone (Qt reads the file, so this lives in the program, not in the phone library).
// A picture of another size than 101 x 80 is scaled to it (nearest pixel, aspect ratio not
// kept), so any file will do.

#include <string>

#include "screenshot/picture.h"

namespace phone {

// False with `error` set when the file cannot be read or is no picture.
bool LoadPictureFile(const std::string& path, Picture* picture, std::string* error);

}  // namespace phone
