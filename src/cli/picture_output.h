#pragma once
// Writing the captured picture to the file the user named: a 24-bit Windows bitmap for a name
// ending in ".bmp", a PNG for ".png" (either in any case), enlarged by whole pixels.

#include <optional>
#include <string>

#include "screenshot/picture.h"
#include "screenshot/scale_picture.h"  // ScalePicture, for the callers of this file

enum class PictureFileFormat { kBmp, kPng };

// The format a file name asks for, or nullopt when it ends in neither ending.
std::optional<PictureFileFormat> PictureFileFormatFor(const std::string& path);

// `pattern` with every "%d" replaced by `number` in decimal.
std::string NumberedFileName(const std::string& pattern, int number);

// Writes `picture`, scaled by `factor`, in the format of the file's ending. The file appears
// whole or not at all: a failed write leaves no partial file behind. False with `error` set to
// a text naming the file and the reason: an empty picture, a name with another ending, or the
// system's error.
bool WritePictureFile(const Picture& picture, const std::string& path, int factor,
                      std::string* error);
