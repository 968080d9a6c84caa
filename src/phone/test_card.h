#pragma once
// The built-in picture of the virtual phone: a 101 x 80 test card that shows at a glance
// whether a download is whole, aligned and in the right colours. From the top: a black frame,
// eight colour bars (white, yellow, cyan, green, magenta, red, blue, black), ramps of grey,
// red, green and blue from dark (left) to bright (right), and below a checkerboard on the
// left and a diagonal line on the right, with a white marker block in the top-left corner of
// the bottom band so that a mirrored or shifted picture is told from the right one.

#include "screenshot/picture.h"

namespace phone {

Picture MakeTestCard();

}  // namespace phone
