#pragma once
// Writing the captured picture where the user asked: a 24-bit Windows bitmap or a PNG,
// enlarged by whole pixels, to a file or to standard output.

#include <optional>
#include <string>

#include "screenshot/picture.h"
#include "screenshot/scale_picture.h"  // ScalePicture, for the callers of this file

enum class PictureFileFormat { kBmp, kPng };

// The format a file name asks for (".bmp" or ".png" in any case), or nullopt for neither.
std::optional<PictureFileFormat> PictureFileFormatFor(const std::string& path);

// Why the file `path` that `option` names ("--output", "--trace") could not be written: its
// folder ("." for a bare name) does not exist, is no folder, or the user may not create files
// in it; or `path` is a folder itself. Empty when it can. Names the folder and gives the
// system's reason.
std::string OutputFileProblem(const std::string& path, const std::string& option = "--output");

// Writes `picture`, scaled by `factor`, in `format`. The file appears whole or not at all: a
// failed write leaves no partial file behind. False with `error` set to a text naming the file
// and the reason: an empty picture, or the system's error.
bool WritePictureFile(const Picture& picture, const std::string& path, PictureFileFormat format,
                      int factor, std::string* error);

// The same to standard output. A reader that went away (EPIPE) is an error like any other.
bool WritePictureToStandardOutput(const Picture& picture, PictureFileFormat format, int factor,
                                  std::string* error);
