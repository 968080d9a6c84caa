#pragma once
// Enlarging a picture by whole pixels, for the files written from it.

#include "screenshot/picture.h"

// Each pixel becomes a `factor` x `factor` square (nearest neighbour). A factor below 2 gives
// the picture unchanged.
Picture ScalePicture(const Picture& picture, int factor);
